/*
 * Keeps a process-wide map from normalized module names to the resource tables registered for
 * them, and answers lookups with the Win32 rules for resource types and names. Registrar adds a
 * table under a lock. Find and LoadString decode the wanted type and name, then gather matching
 * entries from every table of the module through Candidates, best suited language first.
 * LoadString then walks the UTF-16 string block of each candidate until one holds the wanted
 * string, and converts it with Utf16ToUtf8.
 */
#include "ResourceRegistry.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "WinSystem.h"

namespace plat::rc {
namespace {

// One registered table: only its pointer and count are stored, never a copy of the entries, so
// each registered array must outlive every lookup.
struct Module {
  const Entry* entries;
  size_t count;
};

// Normalizes a module name so lookups ignore case and the extension. For example, "Setup.EXE"
// becomes "setup". A bare ".dll" of exactly four characters is kept as it is.
std::string Key(std::string_view module) {
  std::string k(module);
  for (auto& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* ext : {".exe", ".dll"})
    if (k.size() > 4 && k.compare(k.size() - 4, 4, ext) == 0) k.resize(k.size() - 4);
  return k;
}

std::mutex g_mutex;
// A module may hold several tables (the program's and its class library's scripts).
std::map<std::string, std::vector<Module>>& Modules() {
  // A function-local static, so Registrar constructors running during static initialization of
  // other files find the map already constructed.
  static std::map<std::string, std::vector<Module>> modules;
  return modules;
}

// Copies the module's table list under the lock, so callers can walk the entries afterwards
// without holding g_mutex.
std::vector<Module> TablesOf(std::string_view module) {
  std::lock_guard lock(g_mutex);
  auto it = Modules().find(Key(module));
  return it == Modules().end() ? std::vector<Module>() : it->second;
}

struct Wanted {
  uint32_t id = 0;
  const char* text = nullptr;
};

// A pointer value below 0x10000 is an integer id. "#12" becomes id 12, parsed as decimal. Any
// other pointer is text, kept as it is.
Wanted Decode(const char* p) {
  auto v = reinterpret_cast<uintptr_t>(p);
  if (v < 0x10000) return {static_cast<uint32_t>(v), nullptr};
  if (p[0] == '#') return {static_cast<uint32_t>(std::strtoul(p + 1, nullptr, 10)), nullptr};
  return {0, p};
}

// A wanted text matches only entries that have text, compared without regard to case. A wanted id
// matches only entries with no text and the same id.
bool Matches(uint32_t id, const char* text, const Wanted& w) {
  if (w.text) return text && strcasecmp(text, w.text) == 0;
  return !text && id == w.id;
}

}  // namespace

// Tables registered under the same normalized name are appended, so one module may gather several
// tables in registration order.
Registrar::Registrar(const char* module, const Entry* entries, size_t count) {
  std::lock_guard lock(g_mutex);
  Modules()[Key(module)].push_back(Module{entries, count});
}

bool HasModule(std::string_view module) {
  std::lock_guard lock(g_mutex);
  return Modules().count(Key(module)) > 0;
}

std::vector<const Entry*> Entries(std::string_view module) {
  std::vector<const Entry*> out;
  for (const Module& m : TablesOf(module))
    for (size_t i = 0; i < m.count; ++i) out.push_back(&m.entries[i]);
  return out;
}

namespace {

// How well a resource's language suits the user's: 0 best.
int Rank(uint16_t language, uint16_t user) {
  // With user 0x0409, a resource in 0x0409 ranks 0, one in 0x0809 ranks 1 (same primary language),
  // a neutral one 2, an English one 3, and any other 4.
  if (language == user) return 0;
  if (PRIMARYLANGID(language) == PRIMARYLANGID(user)) return 1;
  if (PRIMARYLANGID(language) == LANG_NEUTRAL) return 2;
  if (PRIMARYLANGID(language) == LANG_ENGLISH) return 3;
  return 4;
}

// The resources of `t` and `n` in every table, the best suited language first (tables in
// their order within one rank).
std::vector<const Entry*> Candidates(std::string_view module, const Wanted& t, const Wanted& n) {
  std::vector<const Entry*> found;
  for (const Module& m : TablesOf(module))
    for (size_t i = 0; i < m.count; ++i) {
      const Entry& e = m.entries[i];
      if (Matches(e.typeId, e.typeName, t) && Matches(e.nameId, e.nameName, n)) found.push_back(&e);
    }
  // With zero or one match there is nothing to order, so the language lookup is skipped.
  if (found.size() > 1) {
    const LANGID user = GetUserDefaultLangID();
    std::stable_sort(found.begin(), found.end(),
                     [user](const Entry* a, const Entry* b) { return Rank(a->language, user) < Rank(b->language, user); });
  }
  return found;
}

// String `id` of one string block; nullopt when the block lacks it.
std::optional<std::string> StringOf(const Entry& e, uint32_t id) {
  // String blocks hold 16 strings each, as length-prefixed UTF-16 texts.
  size_t words = e.size / 2;
  if (words == 0) return std::nullopt;  // a block too short for one length holds no string
  std::vector<uint16_t> w(words);
  // Copies the bytes into 16-bit words, so reading the lengths does not depend on how e.data is
  // aligned.
  std::memcpy(w.data(), e.data, words * 2);
  size_t at = 0;
  for (uint32_t k = 0; k < 16; ++k) {
    if (at >= words) return std::nullopt;
    size_t len = w[at++];
    if (at + len > words) return std::nullopt;
    // The low four bits pick the slot within the block. For id 35, slot 3 is returned after
    // skipping three length-prefixed strings.
    if (k == (id & 15)) {
      // An empty slot yields nullopt, which lets LoadString try the next candidate block.
      if (len == 0) return std::nullopt;
      return Utf16ToUtf8(w.data() + at, len);
    }
    at += len;
  }
  return std::nullopt;
}

}  // namespace

const Entry* Find(std::string_view module, const char* type, const char* name) {
  auto found = Candidates(module, Decode(type), Decode(name));
  return found.empty() ? nullptr : found.front();
}

std::string Utf16ToUtf8(const uint16_t* text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = text[i];
    // A high surrogate followed by a low one is combined. D83D DE00 gives 0x1F600, which is
    // written as four bytes. An unpaired surrogate is encoded alone as three bytes.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> LoadString(std::string_view module, uint32_t id) {
  // Type 6 is the string type. Id 35 lives in block (35 >> 4) + 1 = 3, which holds ids 32 to 47.
  Wanted t{6, nullptr}, n{(id >> 4) + 1, nullptr};
  // Two tables of a module may each hold part of one block.
  for (const Entry* e : Candidates(module, t, n))
    if (auto text = StringOf(*e, id)) return text;
  return std::nullopt;
}

}  // namespace plat::rc
