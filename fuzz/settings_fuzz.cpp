// The settings file as it may be found at start: every setting of the catalogue read from it
// through the typed settings, protected secrets included.

#include "fuzzinput.h"

#include "common/error.h"
#include "platform/secretprotector.h"
#include "platform/settingsservice.h"
#include "platform/vellorasettingsservice.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        __builtin_trap();
    }
    {
        QFile file(folder.filePath(SettingsService::FileName.toString()));
        if (!file.open(QIODevice::WriteOnly)) {
            __builtin_trap();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        SettingsService store(folder.path());
        const SecretProtector protector(folder.path());
        const VelloraSettingsService settings(store, protector);
        for (const VelloraSettingsService::Entry& entry : VelloraSettingsService::Catalogue()) {
            try {
                (void)entry.Read(settings);
            } catch (const Error&) {
                // One entry of another type is reported; the others are still read.
            }
        }
        (void)settings.GetCalendarIds();
    } catch (const Error&) {
    }
    return 0;
}
