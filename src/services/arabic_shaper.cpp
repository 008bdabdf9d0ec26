/*
 * Turns logical-order UTF-8 into visual-order text, line by line, with FriBidi supplying
 * directions, levels and Arabic forms. Shape decodes each line, passes it to ShapeLine and encodes
 * the outcome, while Wrap only inserts line breaks and so has to run before shaping. Reordering is
 * done here on clusters rather than on single code points, so that marks and emoji sequences
 * survive it. The functions share no state.
 */
#include "services/arabic_shaper.h"

#include "ui/controls.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace services {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Covers Arabic marks only; Hebrew points fall outside these ranges and are kept.
bool IsDiacritic(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
         (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

// Invisible direction controls: a renderer that does not know them would draw boxes,
// and the reordering below has already done what they asked for.
bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The ranges are broad because the answer only decides whether a zero width joiner glues its
// neighbours together in Clusters.
bool IsPictographic(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
         (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2B00 && c <= 0x2BFF) ||
         (c >= 0x2190 && c <= 0x21FF) || c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 ||
         c == 0x2122 || c == 0x2139 || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

bool IsRegionalIndicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool IsEmojiModifier(char32_t c) {
  return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool IsTag(char32_t c) {
  return c >= 0xE0020 && c <= 0xE007F;
}
bool IsKeycapTail(char32_t c) {
  return c == 0xFE0F || c == 0x20E3;
}

// Right-to-left embedding, override and isolate controls count as well, so a line of Latin text
// holding one of them is still reordered.
bool IsRightToLeftType(FriBidiCharType t) {
  return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL || t == FRIBIDI_TYPE_RLE ||
         t == FRIBIDI_TYPE_RLO || t == FRIBIDI_TYPE_RLI;
}

bool LineHasRightToLeft(const std::u32string& line) {
  for (char32_t c : line)
    if (IsRightToLeftType(fribidi_get_bidi_type(static_cast<FriBidiChar>(c)))) return true;
  return false;
}

// Splits a line into units that must keep their inner order: a letter with its marks,
// an emoji with its modifiers, selectors and joined parts, a flag's two indicators.
std::vector<std::pair<size_t, size_t>> Clusters(const std::u32string& s) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t base = s[i++];
    bool pictographic = IsPictographic(base);
    // Indicators are taken two at a time, so four in a row make two flags and a lone one stays a
    // cluster of its own.
    if (IsRegionalIndicator(base) && i < s.size() && IsRegionalIndicator(s[i])) ++i;
    while (i < s.size()) {
      char32_t c = s[i];
      if (fribidi_get_bidi_type(static_cast<FriBidiChar>(c)) == FRIBIDI_TYPE_NSM ||
          IsEmojiModifier(c) || IsTag(c) || c == 0xFE0E || c == 0xFE0F) {
        ++i;
      } else if (c == kZeroWidthJoiner && pictographic) {
        // The loop goes on after a joined part: a family of three emoji linked by two joiners ends
        // up as one cluster of five code points.
        ++i;
        if (i < s.size() && IsPictographic(s[i])) ++i;
      } else {
        break;
      }
    }
    out.emplace_back(start, i);
  }
  return out;
}

// Applies the options, lets FriBidi compute levels and shapes, then reverses runs of clusters. If
// FriBidi reports a failure, the line comes back in logical order with only the options applied.
std::u32string ShapeLine(std::u32string line, const ArabicShapeOptions& options) {
  // Marks are removed before the arrays below are sized, since they all share the line's indices.
  // Both options come before the early return, so they also affect lines without right-to-left
  // text.
  if (!options.keepDiacritics) std::erase_if(line, IsDiacritic);
  if (options.hinduDigits) {
    for (size_t i = 0; i < line.size(); ++i) {
      char32_t c = line[i];
      // A keycap emoji ("1" + selector + keycap) keeps its digit.
      bool keycap = i + 1 < line.size() && IsKeycapTail(line[i + 1]);
      if (c >= U'0' && c <= U'9' && !keycap) line[i] = 0x0660 + (c - U'0');
    }
  }
  if (line.empty() || !LineHasRightToLeft(line)) return line;

  const auto n = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiJoiningType> joining(line.size());
  std::vector<FriBidiArabicProp> props(line.size());

  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  // The paragraph is forced right to left even when the line starts with a Latin word; such words
  // then sit at level 2 inside level 1.
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0)
    return line;
  fribidi_get_joining_types(str.data(), n, joining.data());
  // fribidi_join_arabic expects the joining types in the array it then overwrites with the Arabic
  // properties.
  std::copy(joining.begin(), joining.end(), props.begin());
  fribidi_join_arabic(types.data(), n, levels.data(), props.data());
  // Rewrites str in place: letters become presentation forms and brackets at odd levels are
  // mirrored. The length stays the same, because a ligature leaves a filler behind.
  fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), n, props.data(),
                str.data());
  // Only for the trailing-whitespace rule, which it applies to `levels`; the runs are
  // reversed below by cluster so that emoji sequences and marks stay intact.
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, base, levels.data(), nullptr,
                           nullptr) == 0)
    return line;

  struct Unit {
    size_t from, to;
    FriBidiLevel level;
  };
  std::vector<Unit> units;
  FriBidiLevel maxLevel = 0, minOdd = 0xFF;
  // Clusters are cut from the unshaped line, and their indices fit str, levels and props because
  // shaping keeps the count. A cluster takes the level of its first code point, so nothing inside
  // it can be torn apart.
  for (auto [from, to] : Clusters(line)) {
    FriBidiLevel level = levels[from];
    units.push_back({from, to, level});
    maxLevel = std::max(maxLevel, level);
    if (level % 2 == 1) minOdd = std::min(minOdd, level);
  }
  // Runs are reversed from the highest level down. With Arabic A B at level 1 and Latin x y at
  // level 2, pass 2 turns A B x y into A B y x and pass 1 turns that into x y B A: the Latin reads
  // normally, the Arabic from the right.
  for (int level = maxLevel; level >= minOdd && level > 0; --level) {
    size_t i = 0;
    while (i < units.size()) {
      if (units[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < units.size() && units[j].level >= level) ++j;
      std::reverse(units.begin() + static_cast<std::ptrdiff_t>(i),
                   units.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }

  std::u32string out;
  out.reserve(line.size());
  for (const Unit& u : units) {
    // Inside a cluster the logical order is kept, so marks still follow their letter.
    for (size_t k = u.from; k < u.to; ++k) {
      // The first letter of a ligature is left as a filler; the ligature stands for both.
      if (FRIBIDI_TEST_BITS(props[k], FRIBIDI_MASK_LIGATURED) && str[k] == FRIBIDI_CHAR_FILL)
        continue;
      char32_t c = static_cast<char32_t>(str[k]);
      if (IsBidiControl(c)) continue;
      out.push_back(c);
    }
  }
  return out;
}

template <class F>
void ForEachLine(std::string_view text, F&& fn) {
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.remove_suffix(1);
    fn(line, nl != std::string_view::npos, cr);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

// A bad sequence yields one replacement for its first byte, and decoding resumes at the next byte.
// E2 82 41 therefore becomes two replacements followed by "A".
std::u32string Utf8ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // i + extra is the index of the sequence's last byte; without this check the loop below would
    // read past the end.
    if (i + extra >= text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cb & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence must
    // reach. Surrogates are refused too.
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Values that UTF-8 cannot carry are replaced first, so the branches below see only encodable
    // ones. U+0645, for example, becomes D9 85.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  return static_cast<size_t>(ui::Utf16Length(text));
}

std::string Utf16Prefix(std::string_view text, size_t units) {
  std::u32string cps = Utf8ToUtf32(text);
  size_t used = 0, count = 0;
  for (char32_t c : cps) {
    // Code points from U+10000 up take a surrogate pair. With 3 units, "a" and two emoji give "a"
    // and the first emoji, since the second would reach 5.
    size_t w = c >= 0x10000 ? 2 : 1;
    if (used + w > units) break;
    used += w;
    ++count;
  }
  return Utf32ToUtf8(std::u32string_view(cps).substr(0, count));
}

std::string ArabicShaper::Shape(std::string_view text, const ArabicShapeOptions& options) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  // Line endings are added back after shaping, so reordering cannot move them.
  ForEachLine(text, [&](std::string_view line, bool newline, bool cr) {
    out += Utf32ToUtf8(ShapeLine(Utf8ToUtf32(line), options));
    if (cr) out += '\r';
    if (newline) out += '\n';
  });
  return out;
}

// Fills lines greedily. With a limit of 7, "ab cde fgh" keeps "ab cde" (6) and breaks before
// "fgh", which would make 10.
std::string ArabicShaper::Wrap(std::string_view text, int maxLineLength) {
  if (maxLineLength <= 0) return std::string(text);
  const auto limit = static_cast<size_t>(maxLineLength);
  std::string out;
  ForEachLine(text, [&](std::string_view line, bool newline, bool cr) {
    std::string current;
    size_t currentLength = 0;
    bool first = true;
    size_t start = 0;
    while (true) {
      size_t space = line.find(' ', start);
      std::string_view word =
          line.substr(start, space == std::string_view::npos ? space : space - start);
      size_t wordLength = Utf16Length(word);
      if (first) {
        // A break needs something on the current line, so it never leaves an empty line behind,
        // and leading spaces are kept.
        first = false;
      } else if (currentLength > 0 && currentLength + 1 + wordLength > limit) {
        // The space at the break becomes the line break.
        out += current;
        out += '\n';
        current.clear();
        currentLength = 0;
      } else {
        current += ' ';
        ++currentLength;
      }
      current += word;
      currentLength += wordLength;
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    out += current;
    if (cr) out += '\r';
    if (newline) out += '\n';
  });
  return out;
}

std::string ArabicShaper::ShapeWrapped(std::string_view text, int maxLineLength,
                                       const ArabicShapeOptions& options) {
  // Shaped text is in visual order, and breaking it would put the end of a sentence on the first
  // line.
  return Shape(Wrap(text, maxLineLength), options);
}

// Uses the same test as ShapeLine, so it agrees with whether a line gets reordered.
bool ArabicShaper::HasRightToLeft(std::string_view text) {
  return LineHasRightToLeft(Utf8ToUtf32(text));
}

}  // namespace services
