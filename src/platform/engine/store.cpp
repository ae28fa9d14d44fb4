#include "platform/engine/store.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

std::string defaultStorePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mission120/prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/mission120/prefs.json";
    return "mission120-prefs.json";
}

namespace {
// Stores with a flush requested and not yet carried out (the game runs on one thread).
std::vector<KeyValueStore*>& storesAwaitingFlush() {
    static std::vector<KeyValueStore*> stores;
    return stores;
}

void forget(KeyValueStore* store) {
    auto& all = storesAwaitingFlush();
    all.erase(std::remove(all.begin(), all.end(), store), all.end());
}
}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    file_ = std::make_unique<DurableFile>(path_, "store");
    std::error_code ec;
    normalPath_ = fs::absolute(file_->target(), ec).lexically_normal().string();
    // A reader of the file sees every write made before it, even those still waiting for their flush.
    const auto waiting = storesAwaitingFlush();
    for (KeyValueStore* other : waiting)
        if (other->normalPath_ == normalPath_) other->flushIfRequested();
    load();
}

KeyValueStore::~KeyValueStore() {
    if (!flushRequested_) return;
    forget(this);
    try {
        flush();
    } catch (...) {
        // Only a test's fault hook throws; a store going away cannot pass it on.
    }
}

void KeyValueStore::requestFlush() {
    if (path_.empty() || flushRequested_) return;
    flushRequested_ = true;
    storesAwaitingFlush().push_back(this);
}

bool KeyValueStore::flushIfRequested() {
    return !flushRequested_ || flush();
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = index_.find(std::string(key));
    return it == index_.end() ? defaultValue : entries_[it->second].second;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto [it, added] = index_.try_emplace(std::string(key), entries_.size());
    if (added) {
        entries_.emplace_back(it->first, value);
        unwritten_ = true;
        return;
    }
    int& held = entries_[it->second].second;
    unwritten_ = unwritten_ || held != value;
    held = value;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return index_.count(std::string(key)) != 0;
}

void KeyValueStore::deleteKey(std::string_view key) {
    if (!hasKey(key)) return;
    unwritten_ = true;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; }),
        entries_.end());
    reindex();
}

void KeyValueStore::deleteAll() {
    unwritten_ = unwritten_ || !entries_.empty();
    entries_.clear();
    index_.clear();
}

void KeyValueStore::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

namespace {

// Reads the store's flat object in one pass: anything nested, any value that is not a 32-bit
// integer, and every parse error (a number too large for a double among them) stops it at once.
class StoreReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::vector<std::pair<std::string, int>> entries;
    std::string why;

    bool null() override { return notAnInteger(); }
    bool boolean(bool) override { return notAnInteger(); }
    bool number_integer(number_integer_t v) override { return integer(v >= INT32_MIN && v <= INT32_MAX, v); }
    bool number_unsigned(number_unsigned_t v) override {
        return integer(v <= static_cast<number_unsigned_t>(INT32_MAX), static_cast<long long>(v));
    }
    bool number_float(number_float_t, const string_t&) override { return notAnInteger(); }
    bool string(string_t&) override { return notAnInteger(); }
    bool binary(binary_t&) override { return notAnInteger(); }
    bool start_object(std::size_t) override {
        if (depth_++ == 0) return true;
        return notAnInteger();
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return refuse("not a JSON object");
        return notAnInteger();
    }
    bool end_array() override { return true; }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        return refuse(what);
    }

  private:
    bool refuse(std::string reason) {
        if (why.empty()) why = std::move(reason);
        return false;
    }
    bool notAnInteger() {
        if (depth_ == 0) return refuse("not a JSON object");
        return refuse("the value of '" + key_ + "' is not a 32-bit integer");
    }
    bool integer(bool inRange, long long v) {
        if (depth_ != 1 || !inRange) return notAnInteger();
        // A repeated key keeps its first place and its last value, as a JSON object reads.
        auto [it, added] = seen_.try_emplace(key_, entries.size());
        if (added)
            entries.emplace_back(key_, static_cast<int>(v));
        else
            entries[it->second].second = static_cast<int>(v);
        return true;
    }

    int depth_ = 0;
    std::string key_;
    std::unordered_map<std::string, std::size_t> seen_;
};

}  // namespace

Result<std::vector<std::pair<std::string, int>>> KeyValueStore::parse(const std::string& text) {
    // The JSON reader takes a NUL for the end of the text, which would drop whatever follows it.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        return Error{"byte " + std::to_string(nul) + ": a NUL byte"};
    StoreReader reader;
    if (!nlohmann::json::sax_parse(text, &reader))
        return Error{reader.why.empty() ? std::string("unreadable") : reader.why};
    return std::move(reader.entries);
}

void KeyValueStore::load() {
    const DurableFile::Loaded loaded = file_->load([this](const std::string& text) {
        auto read = parse(text);
        if (!read) return read.error();
        entries_ = std::move(*read);
        return std::string();
    });
    reindex();
    // The file already holds these values: until one changes, a flush has nothing to write, once the
    // file has a last good copy beside it.
    unwritten_ = loaded != DurableFile::Loaded::File || !file_->hasLastGoodCopy();
}

const std::string& KeyValueStore::readOnlyReason() const {
    static const std::string none;
    return file_ ? file_->readOnlyReason() : none;
}

bool KeyValueStore::flush() {
    if (flushRequested_) {
        flushRequested_ = false;
        forget(this);
    }
    if (!file_ || !unwritten_) return true;
    if (file_->readOnly()) return false;
    // Written by hand: building an ordered JSON object costs time quadratic in the keys.
    std::string text = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        text += i == 0 ? "\n  " : ",\n  ";
        text +=
            nlohmann::json(entries_[i].first).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ": ";
        text += std::to_string(entries_[i].second);
    }
    text += entries_.empty() ? "}\n" : "\n}\n";
    file_->faultHook = faultHook;
    if (!file_->write(text)) return false;
    unwritten_ = false;
    ++flushesWritten_;
    return true;
}

}  // namespace engine
