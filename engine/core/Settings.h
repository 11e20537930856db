#pragma once
// The id and address settings of the app (privacy page, probe address, ad ids, ...), read
// from the settings file at start. Values are text; a missing key gives the fallback.
#include <map>
#include <string>
#include <string_view>

namespace rl {

class Settings {
  public:
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    std::string get(std::string_view key, std::string_view fallback = {}) const {
        auto it = values_.find(key);
        return it == values_.end() ? std::string(fallback) : it->second;
    }
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace rl
