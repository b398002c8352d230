/*
 * Loads preferences from a JSON file into a map and answers reads from that map. Each setter, and
 * a delete that removes something, writes the whole map back. Load runs once, in the constructor;
 * a file it cannot use is moved aside first, because the next save would replace it. Failed writes
 * are logged, not reported to the caller.
 */
#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace engine {

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  Load();
}

void Prefs::Load() {
  std::error_code missing;
  // symlink_status does not follow links, so a link to nothing counts as present and goes on to
  // the read.
  if (std::filesystem::symlink_status(file_, missing).type() ==
      std::filesystem::file_type::not_found) {
    return;
  }
  std::string error;
  std::optional<std::string> text = ReadRegularFile(file_, kMaxPrefsBytes, error);
  std::optional<nlohmann::json> document;
  if (text) document = JsonReader::Parse(*text, error);
  if (!document || !document->is_object()) {
    KeepAside(document ? "it is not a JSON object" : error);
    return;
  }
  for (auto& [key, value] : document->items()) {
    // Only text and numbers within float range are taken; other members are skipped, and the next
    // save leaves them out.
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (std::optional<float> number = JsonReader::ToFloat(value)) {
      values_[key] = *number;
    }
  }
}

// A file that cannot be read as preferences is moved to "<name>.bad" (replacing an older
// one), so that the next write does not destroy what it held.
void Prefs::KeepAside(const std::string& reason) {
  std::filesystem::path aside = file_;
  // += adds to the file name itself: prefs.json becomes prefs.json.bad.
  aside += ".bad";
  std::error_code error;
  std::filesystem::rename(file_, aside, error);
  std::string kept = error ? "; it could not be kept aside (" + error.message() + ")"
                           : "; it is kept as " + aside.string();
  log_.Warning("Preferences file " + file_.string() + " is damaged (" + reason + ")" + kept +
               ", and the game starts with empty preferences");
}

void Prefs::Save() {
  JsonWriter writer;
  writer.BeginObject();
  // The map is sorted by key, so equal contents give equal text.
  for (auto& [key, value] : values_) {
    writer.Key(key);
    if (auto* text = std::get_if<std::string>(&value)) {
      writer.String(*text);
    } else {
      writer.Float(std::get<float>(value));
    }
  }
  writer.EndObject();
  std::string error;
  if (!WriteWholeFileAtomically(file_, writer.text(), error)) {
    log_.Error("Could not write preferences to " + file_.string() + ": " + error);
  }
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A number under this key gives the fallback; nothing is converted. GetFloat treats text the
  // same way.
  auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* number = std::get_if<float>(&it->second);
  return number ? *number : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  // Also replaces a float stored under the same key.
  values_[key] = value;
  Save();
}

void Prefs::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  Save();
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) Save();
}

}  // namespace engine
