// Seeds of the push payload's fuzz target: the hosts notifications may open
// and the payload's members (each text with its 16-bit length).
#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

std::string Seed(const std::string& hosts,
                 const std::vector<std::pair<std::string, std::string>>& members)
{
    DataTools::ByteWriter seed;
    seed.PutU16(static_cast<std::uint16_t>(hosts.size()));
    seed.PutBytes(hosts);
    for (const auto& [name, text] : members) {
        seed.PutU16(static_cast<std::uint16_t>(name.size()));
        seed.PutBytes(name);
        seed.PutU16(static_cast<std::uint16_t>(text.size()));
        seed.PutBytes(text);
    }
    return seed.Take();
}

std::vector<std::string> PushPayloadSeeds()
{
    const std::string hosts = "news.example.org, www.example.org";
    return {
        Seed(hosts, {{"url", "https://news.example.org/today?id=3#top"}}),
        Seed(hosts, {{"url", "https://user:secret@news.example.org/"}}),
        Seed(hosts, {{"url", "http://news.example.org/"}, {"alert", "Hello"}}),
        Seed(hosts, {{"url", "https://news.example.org.elsewhere.test/"}}),
        Seed("", {{"apple_id", "12345"}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("push_payload", PushPayloadSeeds);
