// A change event as another device wrote it into the sync history: read by its type's contract,
// then written again.

#include "fuzzinput.h"

#include "common/error.h"
#include "contracts/eventjson.h"
#include "contracts/serializationjsoncontext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    fuzz::Input input(data, size);
    const std::span<const EventContract> events = SerializationJsonContext::Events();
    const std::uint8_t choice = input.Byte();
    const EventContract& contract =
        choice < events.size() ? events[choice] : SerializationJsonContext::CommandEventContract();
    const QString text = input.RestUtf8();
    try {
        const std::unique_ptr<CommandEvent> event = SerializationJsonContext::Deserialize(text, contract);
        if (event) {
            const QString written = SerializationJsonContext::Serialize(*event);
            const std::unique_ptr<CommandEvent> again =
                SerializationJsonContext::Deserialize(written, contract);
            if (!again || !contract.SameFields(*event, *again)) {
                // What the program writes it must read back as the same event.
                __builtin_trap();
            }
        }
    } catch (const ArgumentError&) {
        // A float that is not finite has no JSON form and is refused when written.
    } catch (const Error&) {
    }
    (void)EventJson::ParseDateTime(text);
    return 0;
}
