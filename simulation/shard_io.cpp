/*
 * Writes simulation results as shard files, one flat JSON object per line, and reads and merges
 * them again. The first line of a shard is a header describing the whole run; each later line is
 * one session of one configuration. ReadShard parses a line into named values, converts them, and
 * checks each session against the header before keeping it. MergeShards relies on those checks for
 * its sizes and indexes, so it must be given only shards that ReadShard accepted. It then requires
 * the shards to belong to one run and to hold every session exactly once.
 */
#include "shard_io.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "json_text.h"
#include "line_input.h"

namespace vellantorium {

namespace {

// A line of ours is far shorter; a longer one is not read into memory whole.
constexpr std::size_t kLongestLine = 1u << 20;

// Lower-case digits without prefix or padding, so 255 becomes "ff". The largest value needs 16
// digits, and to_chars adds no terminator.
std::string Hex(std::uint64_t value) {
    std::array<char, 17> text{};
    auto result = std::to_chars(text.data(), text.data() + text.size(), value, 16);
    return std::string(text.data(), result.ptr);
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, so a
// score survives the trip through the file unchanged. Infinity and NaN would come out as words
// that the parser refuses.
void AppendDouble(std::string& out, double value) {
    std::array<char, 64> text{};
    auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

// Names may hold any byte: quotes, backslashes and control bytes are escaped,
// everything else is kept as it is, so the name reads back byte for byte.
void AppendName(std::string& out, std::string_view name) {
    out += '"';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            constexpr std::string_view kDigits = "0123456789abcdef";
            out += "\\u00";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A flat JSON object of numbers, strings, null and arrays of those, as the
// writer above makes them; anything else is refused.
struct Value {
    // Numbers stay as text until the reader knows the type it wants; going through double would
    // lose the low digits of large 64-bit seeds.
    enum class Kind { Number, String, Null, Array } kind = Kind::Null;
    std::string text;  // a number's text or a string's bytes
    std::vector<Value> items;
};

class LineParser {
public:
    // Only a view is kept, so the line must outlive the parser. Values copy their text and may be
    // kept longer.
    explicit LineParser(std::string_view line) : s_(line) {}

    // Accepts the whole line or nothing: blanks between tokens, a trailing comma or text after the
    // closing brace all make it fail. Members may already be partly filled on failure.
    bool Object(std::map<std::string, Value, std::less<>>& members) {
        if (!Take('{')) return false;
        if (Take('}')) return AtEnd();
        do {
            Value key;
            if (!String(key)) return false;
            if (!Take(':')) return false;
            Value value;
            if (!Any(value, true)) return false;
            // A key that appears twice fails here, instead of one value silently winning over the
            // other.
            if (!members.emplace(key.text, std::move(value)).second) return false;
        } while (Take(','));
        return Take('}') && AtEnd();
    }

private:
    bool AtEnd() const { return at_ == s_.size(); }
    bool Take(char c) {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool Any(Value& value, bool arrayAllowed) {
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '"') return String(value);
        if (c == '[' && arrayAllowed) {
            ++at_;
            value.kind = Value::Kind::Array;
            if (Take(']')) return true;
            do {
                Value item;
                // Passing false refuses an array inside an array, which also limits the recursion
                // to one level.
                if (!Any(item, false)) return false;
                value.items.push_back(std::move(item));
            } while (Take(','));
            return Take(']');
        }
        if (s_.substr(at_, 4) == "null") {
            at_ += 4;
            value.kind = Value::Kind::Null;
            return true;
        }
        const std::size_t start = at_;
        // This only collects characters a number may contain, so "1-2" gets through here.
        // ReadNumber refuses it later, because the conversion has to use up the whole text.
        while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) != 0 || s_[at_] == '-' ||
                                   s_[at_] == '+' || s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
        }
        if (at_ == start) return false;
        value.kind = Value::Kind::Number;
        value.text.assign(s_.substr(start, at_ - start));
        return true;
    }

    bool String(Value& value) {
        if (!Take('"')) return false;
        value.kind = Value::Kind::String;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            if (c != '\\') {
                value.text += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            if (e == '"' || e == '\\') {
                value.text += e;
            } else if (e == 'u' && s_.substr(at_, 2) == "00" && at_ + 4 <= s_.size()) {
                unsigned byte = 0;
                const auto r = std::from_chars(s_.data() + at_ + 2, s_.data() + at_ + 4, byte, 16);
                if (r.ec != std::errc() || r.ptr != s_.data() + at_ + 4) return false;
                value.text += static_cast<char>(byte);
                at_ += 4;
            } else {
                return false;
            }
        }
        return false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

using Members = std::map<std::string, Value, std::less<>>;

// A member of the wrong kind is treated like an absent one, so callers have a single null case to
// handle.
const Value* Find(const Members& members, std::string_view key, Value::Kind kind) {
    const auto it = members.find(key);
    return it != members.end() && it->second.kind == kind ? &it->second : nullptr;
}

// The conversion must consume the whole text and fit the type: "12.5" fails for an integer, "-1"
// for an unsigned one, and a number too large for T fails instead of wrapping.
template <typename T>
bool ReadNumber(const Value* value, T& out) {
    if (value == nullptr || value->kind != Value::Kind::Number) return false;
    const char* end = value->text.data() + value->text.size();
    const auto result = std::from_chars(value->text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadHex(const Value* value, std::uint64_t& out) {
    if (value == nullptr || value->kind != Value::Kind::String || value->text.empty()) return false;
    const char* end = value->text.data() + value->text.size();
    const auto result = std::from_chars(value->text.data(), end, out, 16);
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadFloat(const Members& m, std::string_view key, double& out) {
    return ReadNumber(Find(m, key, Value::Kind::Number), out) && std::isfinite(out);
}

// Fills a header and checks its limits. Names and digests are appended, so h must start out empty;
// on failure it may be partly filled.
bool ReadHeader(const Members& m, ShardHeader& h) {
    const Value* bankroll = m.count("bankroll") != 0 ? &m.at("bankroll") : nullptr;
    const Value* sweep = Find(m, "sweep", Value::Kind::Number);
    const Value* names = Find(m, "names", Value::Kind::Array);
    const Value* digests = Find(m, "digests", Value::Kind::Array);
    // The order of these tests matters: the name count is known to be above zero before it
    // divides. Dividing the limit, rather than multiplying runs by names, keeps a huge run count
    // from overflowing past the check.
    if (!ReadNumber(Find(m, "shard", Value::Kind::Number), h.shard) ||
        !ReadNumber(Find(m, "shards", Value::Kind::Number), h.shards) ||
        !ReadNumber(Find(m, "runs", Value::Kind::Number), h.runs) ||
        !ReadNumber(Find(m, "spins", Value::Kind::Number), h.spins) ||
        !ReadNumber(Find(m, "seed", Value::Kind::Number), h.seed) || bankroll == nullptr || sweep == nullptr ||
        names == nullptr || digests == nullptr || names->items.size() != digests->items.size() ||
        names->items.empty() || names->items.size() > kMostShardConfigurations || h.runs == 0 ||
        h.runs > kMostSessionsHeld / names->items.size() || h.shards == 0 || h.shards > kMostSessionsHeld ||
        h.shard >= h.shards || h.spins == 0) {
        return false;
    }
    // The member must be present even without a bankroll, in which case it is null. A number has
    // to be finite and above zero.
    if (bankroll->kind != Value::Kind::Null) {
        double money = 0.0;
        if (!ReadNumber(bankroll, money) || !std::isfinite(money) || money <= 0.0) return false;
        h.bankroll = money;
    }
    h.sweep = sweep->text == "1";
    for (std::size_t i = 0; i < names->items.size(); ++i) {
        std::uint64_t digest = 0;
        if (names->items[i].kind != Value::Kind::String || names->items[i].text.size() > kLongestConfigurationName ||
            !ReadHex(&digests->items[i], digest)) {
            return false;
        }
        h.names.push_back(names->items[i].text);
        h.digests.push_back(digest);
    }
    return true;
}

// Turns one line's members into a result, checking form only; whether the session fits the shard
// is left to Possible.
bool ReadSession(const Members& m, std::size_t& configuration, SessionResult& r) {
    const auto stopRule = m.find("stopRule");
    if (stopRule == m.end() || !ReadNumber(Find(m, "configuration", Value::Kind::Number), configuration) ||
        !ReadNumber(Find(m, "session", Value::Kind::Number), r.session) ||
        !ReadNumber(Find(m, "seed", Value::Kind::Number), r.seed) || !ReadFloat(m, "finalScore", r.finalScore) ||
        !ReadFloat(m, "lowestScore", r.lowestScore) || !ReadFloat(m, "maxDrawdown", r.maxDrawdown) ||
        !ReadNumber(Find(m, "staked", Value::Kind::Number), r.staked) || !std::isfinite(r.staked)) {
        return false;
    }
    // Only where la partage gave something back.
    if (m.count("halfBackStaked") != 0 &&
        (!ReadNumber(Find(m, "halfBackStaked", Value::Kind::Number), r.halfBackStaked) ||
         !std::isfinite(r.halfBackStaked) || r.halfBackStaked < 0.0 || r.halfBackStaked > r.staked)) {
        return false;
    }
    // A session that was not ruined must not carry a stopSpin.
    if (stopRule->second.kind == Value::Kind::Null) return m.count("stopSpin") == 0;
    r.ruined = true;
    return stopRule->second.kind == Value::Kind::String && stopRule->second.text == "ruin" &&
           ReadNumber(Find(m, "stopSpin", Value::Kind::Number), r.stopSpin);
}

// What a session of this shard can hold.
bool Possible(const ShardHeader& h, std::size_t configuration, const SessionResult& r) {
    // Sessions are dealt out in turn: of 3 shards, shard 1 holds sessions 1, 4, 7 and so on. Each
    // session's seed is the run's seed plus its index, so 1000 gives session 4 the seed 1004.
    if (configuration >= h.names.size() || r.session >= h.runs || r.session % h.shards != h.shard ||
        r.seed != h.seed + r.session) {
        return false;
    }
    if (r.lowestScore > r.finalScore || r.maxDrawdown < 0.0f || r.staked < 0.0) return false;
    // A session ends before a stake its bankroll cannot cover, so it never
    // loses more than the bankroll (give or take the score's float rounding).
    if (h.bankroll && static_cast<double>(r.lowestScore) < -*h.bankroll * (1.0 + 1e-6) - 1e-6) return false;
    if (!r.ruined) return true;
    // Ruin needs a bankroll, and its spin is counted from 1 up to the run's spins.
    return h.bankroll && r.stopSpin > 0 && static_cast<std::uint64_t>(r.stopSpin) <= h.spins;
}

}  // namespace

// Compares everything but the shard's own index, which is the one field that differs between
// shards of a run. Bankrolls can be compared exactly because the file keeps every double
// unchanged.
bool ShardHeader::SameRun(const ShardHeader& other) const {
    return shards == other.shards && runs == other.runs && spins == other.spins && seed == other.seed &&
           bankroll == other.bankroll && sweep == other.sweep && names == other.names && digests == other.digests;
}

// Member names and kinds must match what ReadHeader looks for. The digests are written as hex
// strings, and each one stands at the same index as its name.
std::string ShardHeaderLine(const ShardHeader& h) {
    std::string out = "{\"shard\":" + std::to_string(h.shard) + ",\"shards\":" + std::to_string(h.shards) +
                      ",\"runs\":" + std::to_string(h.runs) + ",\"spins\":" + std::to_string(h.spins) +
                      ",\"seed\":" + std::to_string(h.seed) + ",\"bankroll\":";
    if (h.bankroll) {
        AppendDouble(out, *h.bankroll);
    } else {
        out += "null";
    }
    out += ",\"sweep\":";
    out += h.sweep ? '1' : '0';
    out += ",\"names\":[";
    for (std::size_t i = 0; i < h.names.size(); ++i) {
        if (i > 0) out += ',';
        AppendName(out, h.names[i]);
    }
    out += "],\"digests\":[";
    for (std::size_t i = 0; i < h.digests.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += Hex(h.digests[i]);
        out += '"';
    }
    return out + "]}\n";
}

std::string ShardSessionLine(std::size_t configuration, const SessionResult& r) {
    std::string out = "{\"configuration\":" + std::to_string(configuration) +
                      ",\"session\":" + std::to_string(r.session) + ",\"seed\":" + std::to_string(r.seed) +
                      ",\"finalScore\":";
    AppendDouble(out, r.finalScore);
    out += ",\"lowestScore\":";
    AppendDouble(out, r.lowestScore);
    out += ",\"maxDrawdown\":";
    AppendDouble(out, r.maxDrawdown);
    out += ",\"staked\":";
    AppendDouble(out, r.staked);
    // Left out when zero; the reader then keeps the result's initial value.
    if (r.halfBackStaked != 0.0) {
        out += ",\"halfBackStaked\":";
        AppendDouble(out, r.halfBackStaked);
    }
    if (r.ruined) {
        out += ",\"stopRule\":\"ruin\",\"stopSpin\":" + std::to_string(r.stopSpin);
    } else {
        out += ",\"stopRule\":null";
    }
    return out + "}\n";
}

// Counts the indexes below runs that leave the remainder shard when divided by shards. For 10 runs
// and 3 shards this gives 4, 3 and 3. The test comes first because runs - shard would wrap for a
// shard beyond the runs.
std::uint64_t SessionsOfShard(std::uint64_t runs, std::uint64_t shard, std::uint64_t shards) {
    return shard < runs ? (runs - shard + shards - 1) / shards : 0;
}

// Expects a fresh ShardFile, as names and sessions are appended. A shard with too few sessions is
// still accepted here; MergeShards notices the gap. On failure the shard may be partly filled.
bool ReadShard(std::istream& in, ShardFile& shard, std::string& error) {
    LineInput lines(in, UINT64_MAX, kLongestLine);
    std::uint64_t most = 0;  // session lines the header allows
    const auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lines.LineNumber()) + ": " + what;
        return false;
    };
    for (;;) {
        const LineInput::Status status = lines.Next();
        if (status == LineInput::Status::End) break;
        if (status == LineInput::Status::TooLong) return fail("too long");
        if (status == LineInput::Status::ReadError) {
            error = "cannot be read";
            return false;
        }
        Members members;
        if (!LineParser(lines.Text()).Object(members)) return fail("not a line of a shard");
        if (lines.LineNumber() == 1) {
            if (!ReadHeader(members, shard.header)) return fail("not the first line of a shard");
            const ShardHeader& h = shard.header;
            // ReadHeader has bounded runs times names, so this product cannot overflow.
            most = SessionsOfShard(h.runs, h.shard, h.shards) * h.names.size();
            continue;
        }
        std::size_t configuration = 0;
        SessionResult result;
        if (!ReadSession(members, configuration, result)) return fail("not a session of a shard");
        if (!Possible(shard.header, configuration, result)) return fail("a session that this shard cannot hold");
        // Checked before the session is stored, so a file repeating valid lines cannot grow memory
        // beyond what its header allows.
        if (shard.sessions.size() >= most) return fail("a session is there twice or more than the shard holds");
        shard.sessions.emplace_back(configuration, result);
    }
    if (lines.LineNumber() == 0) {
        error = "empty: not a shard";
        return false;
    }
    return true;
}

// Needs at least one shard, and names holds each shard's label for messages, in the same order.
// Results are not touched until the headers and the line total have passed; a later failure leaves
// them partly filled.
bool MergeShards(const std::vector<ShardFile>& shards, const std::vector<std::string>& names, ShardResults& results,
                 std::string& error) {
    const ShardHeader& first = shards.front().header;
    // Every header was checked as it was read: the counts below are bounded.
    std::vector<bool> seen(first.shards, false);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const ShardHeader& h = shards[i].header;
        // This must come before seen is indexed: it makes the shard count equal to the first
        // header's, and ReadShard has made sure that h.shard lies below its own count.
        if (!h.SameRun(first)) {
            error = names[i] + " is a shard of another run than " + names[0] +
                    " (seed, spins, sessions, bankroll or configuration differ)";
            return false;
        }
        if (seen[h.shard]) {
            error = names[i] + " repeats shard " + std::to_string(h.shard);
            return false;
        }
        seen[h.shard] = true;
    }
    for (std::uint64_t s = 0; s < first.shards; ++s) {
        if (!seen[s]) {
            error = "shard " + std::to_string(s) + " of " + std::to_string(first.shards) + " is missing";
            return false;
        }
    }
    // Every session of every configuration once: the shards' lines, not
    // their headers, size what is kept.
    std::uint64_t lines = 0;
    for (const ShardFile& shard : shards) lines += shard.sessions.size();
    // A run of 10 sessions with 2 configurations needs exactly 20 lines over all shards. Checking
    // this first ties the allocation below to lines that were really read.
    if (lines != first.runs * first.names.size()) {
        error = "sessions are missing from the shards";
        return false;
    }
    results.assign(first.names.size(), {});
    std::vector<std::vector<bool>> filled(first.names.size());
    for (std::size_t c = 0; c < first.names.size(); ++c) {
        results[c].resize(first.runs);
        filled[c].resize(first.runs, false);
    }
    for (std::size_t i = 0; i < shards.size(); ++i) {
        for (const auto& [c, r] : shards[i].sessions) {
            // Both indexes are in range because Possible checked them against a header equal to
            // this one. With the right total, a session that is there twice means another is
            // absent, so the merge stops.
            if (filled[c][r.session]) {
                error = names[i] + ": session " + std::to_string(r.session) + " is there twice";
                return false;
            }
            filled[c][r.session] = true;
            results[c][r.session] = r;
        }
    }
    for (const std::vector<bool>& f : filled) {
        for (std::uint64_t k = 0; k < first.runs; ++k) {
            if (!f[k]) {
                error = "session " + std::to_string(k) + " is missing from the shards";
                return false;
            }
        }
    }
    return true;
}

}  // namespace vellantorium
