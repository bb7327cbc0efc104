/*
 * Writes a DesktopRecord as text and reads it back. The first line is the magic and the pid in
 * hex; each window line holds hwnd, state and popup in hex, then one value=name word per property,
 * the names percent-escaped so they contain no space, '=' or '%'. Parse turns down any line, word,
 * number or bound out of form with nullopt, never a partial record, since the text comes from any
 * client of the display.
 */
#include "display/DesktopRecord.h"

#include <cstdio>
#include <sstream>

namespace plat::display {
namespace {

constexpr char kMagic[] = "LumoraDesktop 1";

// Only visible ASCII apart from the three bytes the format uses: space parts words, '=' parts
// value from name, '%' starts an escape.
bool Plain(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%' && c != '='; }

std::string Escape(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (Plain(c)) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Example: a space becomes "%20" and '=' becomes "%3D".
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      // A raw byte that Escape would have escaped makes the whole name invalid.
      if (!Plain(c)) return std::nullopt;
      out += static_cast<char>(c);
      continue;
    }
    // Two characters must follow the '%': in "a%4" i is 1, and 3 >= 3 refuses it.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// A hexadecimal number of at most `digits` digits, the whole of `text`.
std::optional<uint64_t> Hex(const std::string& text, size_t digits) {
  // The digit cap bounds the value: 8 digits fit a uint32_t, 16 a uint64_t.
  if (text.empty() || text.size() > digits) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint64_t>(d);
  }
  return v;
}

// Every single space ends a word, so a doubled or trailing space yields an empty word, which Hex
// then refuses.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  words.push_back(word);
  return words;
}

}  // namespace

std::string DesktopRecord::Format() const {
  std::ostringstream out;
  // std::hex stays set on the stream, so hwnd, state, popup and the property values below are all
  // written in hex, as Parse reads them.
  out << kMagic << ' ' << std::hex << pid << '\n';
  for (const DesktopWindow& w : windows) {
    out << w.hwnd << ' ' << w.state << ' ' << w.popup;
    for (const auto& [name, value] : w.props) out << ' ' << value << '=' << Escape(name);
    out << '\n';
  }
  return out.str();
}

std::optional<DesktopRecord> DesktopRecord::Parse(const std::string& text) {
  // The final newline must be there, so cut-off text is refused; a non-empty text ending in '\n'
  // also ensures lines[0] exists.
  if (text.size() > kMaxBytes || text.empty() || text.back() != '\n') return std::nullopt;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  // One header line plus at most kMaxWindows window lines.
  if (lines.size() > kMaxWindows + 1) return std::nullopt;
  const std::string head = kMagic + std::string(" ");
  if (lines[0].compare(0, head.size(), head) != 0) return std::nullopt;
  DesktopRecord record;
  const auto pid = Hex(lines[0].substr(head.size()), 8);
  if (!pid || *pid == 0) return std::nullopt;
  record.pid = static_cast<uint32_t>(*pid);
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto words = Words(lines[i]);
    // The size is checked for 3 first, so the subtraction cannot wrap.
    if (words.size() < 3 || words.size() - 3 > kMaxProps) return std::nullopt;
    DesktopWindow w;
    const auto hwnd = Hex(words[0], 8), state = Hex(words[1], 8), popup = Hex(words[2], 8);
    if (!hwnd || !state || !popup || *hwnd == 0) return std::nullopt;
    w.hwnd = static_cast<uint32_t>(*hwnd);
    w.state = static_cast<uint32_t>(*state);
    w.popup = static_cast<uint32_t>(*popup);
    for (size_t k = 3; k < words.size(); ++k) {
      const size_t eq = words[k].find('=');
      if (eq == std::string::npos) return std::nullopt;
      const auto value = Hex(words[k].substr(0, eq), 16);
      auto name = Unescape(words[k].substr(eq + 1));
      // An empty name, as in "5=", is refused.
      if (!value || !name || name->empty()) return std::nullopt;
      w.props.emplace_back(std::move(*name), *value);
    }
    record.windows.push_back(std::move(w));
  }
  return record;
}

}  // namespace plat::display
