#include "platform/encryptionservice.h"
#include "platform/loggersetup.h"
#include "platform/secretprotector.h"
#include "platform/settingsservice.h"
#include "platform/vellorasettingsservice.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// What a caller on the UI thread pays for one log line: rendering and queueing, no disk.
void BM_LogInformation(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder.path());
    int i = 0;
    for (auto _ : state) {
        logger->Information(u"Navigated to {Page} with {Parameter}"_s, u"Views.CourseView"_s, ++i);
    }
}
BENCHMARK(BM_LogInformation);

// Encrypting a password-sized text: dominated by the key derivation.
void BM_EncryptText(benchmark::State& state)
{
    EncryptionService service;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            service.Encrypt(u"1b4e28ba-2fa1-11d2-883f-0016d3cca427"_s, u"sync password"_s));
    }
}
BENCHMARK(BM_EncryptText);

// Encrypting a database-sized block: throughput of the cipher itself.
void BM_EncryptBytes(benchmark::State& state)
{
    EncryptionService service;
    const QByteArray data(static_cast<qsizetype>(state.range(0)), 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.Encrypt(u"password"_s, data));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptBytes)->Arg(16 << 20);

void BM_SettingRead(benchmark::State& state)
{
    QTemporaryDir folder;
    SettingsService store(folder.path());
    SecretProtector protector(folder.path());
    VelloraSettingsService settings(store, protector);
    settings.SetCalendarMode(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.CalendarMode());
    }
}
BENCHMARK(BM_SettingRead);

// A changed value rewrites the settings file atomically.
void BM_SettingWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    SettingsService store(folder.path());
    SecretProtector protector(folder.path());
    VelloraSettingsService settings(store, protector);
    int i = 0;
    for (auto _ : state) {
        settings.SetLastSelectedGradingCategoryId(++i);
    }
}
BENCHMARK(BM_SettingWrite);

} // namespace

BENCHMARK_MAIN();
