// What a later start hands the running instance over its local socket: the message's length
// header and payload, then each argument routed by what it names (a file, a reset or sign-in link).

#include "fuzzinput.h"

#include "app/activationhandler.h"
#include "common/error.h"
#include "platform/argumentserver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    const QByteArray message(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<quint32> length = ArgumentMessage::PayloadLength(message.left(4));
    if (!length || message.size() < 4) {
        return 0;
    }
    const QStringList arguments = ArgumentMessage::Decode(message.mid(4, qsizetype(*length)));
    for (const QString& argument : arguments) {
        try {
            (void)ActivationHandler::Classify(argument, QStringLiteral("1234-abcd"));
        } catch (const Error&) {
        }
    }
    return 0;
}
