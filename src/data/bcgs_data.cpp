/*
 * Implements a loosely typed JSON value, a keyed bag of such values, and the lenient reader and
 * ASCII-only writer that turn them from and to text. A bag built from text runs the
 * recursive-descent parser and keeps the resulting map; its getters look a name up and convert the
 * value on the way out. The reader makes only strings, doubles, bools, nulls, maps and general
 * lists, so the number list getters convert element by element, while typed lists, dates and
 * nested bags come from code. Maps and lists are held by shared pointer, so several values can
 * refer to the same one. The parser reports broken text by throwing ParseError, which TryParse
 * turns into an empty result and a message.
 */
#include "data/bcgs_data.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does not check the code point, so callers must replace surrogates and values past U+10FFFF
// first. U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one well-formed UTF-8 sequence at `pos`; returns its length, or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& cp) {
  // Goes through unsigned char because plain char may be signed, and a byte such as 0xC3 would
  // then be negative in the comparisons below.
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  size_t len;
  // The smallest code point that needs this length. The bytes C0 80 decode to 0, which is below
  // 0x80, so that overlong form is refused at the end.
  char32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is never read past it.
  if (pos + len > s.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((b(pos + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(pos + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsIn(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// Half to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double RoundHalfEven(double d) {
  // With floor the difference lies in [0, 1) for negative numbers too: -2.5 has floor -3 and
  // difference 0.5, and since -3 is odd the result is -2.
  double f = std::floor(d);
  double diff = d - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::optional<int64_t> DoubleToInt64(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  double r = RoundHalfEven(d);
  // The upper bound is exclusive because INT64_MAX has no exact double; the nearest one is 2^63,
  // which no longer fits. The cast is undefined outside the range, so the test must come first.
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(r);
}

std::optional<int32_t> DoubleToInt32(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  double r = RoundHalfEven(d);
  // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 rounds to 2147483648 and is refused. Both limits are exact as doubles, so both
  // are inclusive.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<int32_t> Int64ToInt32(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

// Decimal digits with an optional sign and surrounding blanks.
std::optional<int64_t> ParseIntegerText(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // A lone sign or a blank text is no number. The digit check that follows also refuses "1.5",
  // "1e3" and a second sign.
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // Read unsigned, because the magnitude of INT64_MIN is one more than INT64_MAX and would not fit
  // a signed value.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    if (magnitude > uint64_t(INT64_MAX) + 1) return std::nullopt;
    // INT64_MIN is returned by name, since its magnitude cannot be cast to int64_t and then
    // negated.
    return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > uint64_t(INT64_MAX)) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

std::optional<double> ParseDecimalText(std::string_view text) {
  text = TrimBlanks(text);
  // The number-word grammar knows only a minus, so a leading plus is taken off here. "+-1" is
  // refused; otherwise removing the plus would turn it into a valid "-1".
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  return ParseBCGSNumberWord(text);
}

// Writes a float or double as text. NaN and the infinities come out as bare words, which JSON does
// not have but ParseBCGSNumberWord reads back.
template <class T>
void AppendNumber(std::string& out, T v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  // Large enough for both forms: the fixed one is used only for whole numbers below 1e21, which
  // have at most 21 digits and a sign.
  char buf[64];
  std::to_chars_result r;
  // Whole numbers as plain digits (as far as that stays readable); others in the shortest
  // form that reads back to the same value.
  if (v == std::trunc(v) && std::fabs(v) < T(1e21))
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Number words

std::optional<double> ParseBCGSNumberWord(std::string_view word) {
  // Parses one complete word; anything left over makes it fail. The scan below checks the grammar
  // and also gathers the decimal magnitude, which is needed only if from_chars reports a value out
  // of range.
  if (word == "NaN" || word == "-NaN") return std::numeric_limits<double>::quiet_NaN();
  if (word == "Infinity") return std::numeric_limits<double>::infinity();
  if (word == "-Infinity") return -std::numeric_limits<double>::infinity();

  // sign? (digits (. digits?)? | . digits) ([eE] sign? digits)?
  size_t i = 0, n = word.size();
  bool negative = false;
  if (i < n && word[i] == '-') negative = true, ++i;
  size_t intStart = i;
  while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
  size_t intDigits = i - intStart;
  size_t fracDigits = 0;
  // Stays npos when all digits are zero. Past the decimal point only its being set matters, not
  // its value.
  size_t firstNonZero = std::string_view::npos;  // position among significant digits
  for (size_t k = intStart; k < intStart + intDigits; ++k)
    if (word[k] != '0') {
      firstNonZero = k - intStart;
      break;
    }
  int64_t magnitudeBase = 0;  // decimal exponent of the first significant digit, roughly
  // Counts the integer digits from the first non-zero one: "00120" gives 3. For a pure fraction it
  // is minus the number of zeros after the point, so "0.001" gives -2.
  if (firstNonZero != std::string_view::npos) magnitudeBase = int64_t(intDigits - firstNonZero);
  if (i < n && word[i] == '.') {
    ++i;
    size_t fracStart = i;
    while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
    fracDigits = i - fracStart;
    if (firstNonZero == std::string_view::npos) {
      for (size_t k = fracStart; k < i; ++k)
        if (word[k] != '0') {
          magnitudeBase = -int64_t(k - fracStart);
          firstNonZero = k;
          break;
        }
    }
  }
  // At least one digit is required on either side of the point, so "-" and "." are refused.
  if (intDigits + fracDigits == 0) return std::nullopt;
  int64_t exponent = 0;
  if (i < n && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (word[i] == '+' || word[i] == '-')) expNegative = word[i] == '-', ++i;
    size_t expStart = i;
    while (i < n && word[i] >= '0' && word[i] <= '9') {
      // Digits past this limit are still consumed but no longer added, so a very long exponent
      // cannot overflow; it is already far outside a double's range.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (word[i] - '0');
      ++i;
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return std::nullopt;

  double value = 0;
  // The minus is skipped here and applied at the end, so that a saturated value gets its sign as
  // well: "-1e400" gives -Infinity.
  const char* begin = word.data() + (negative ? 1 : 0);
  auto [end, ec] = std::from_chars(begin, word.data() + n, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large becomes an infinity and too small a zero, as a double parse saturates.
    bool overflow = firstNonZero != std::string_view::npos && magnitudeBase + exponent > 0;
    // from_chars gives the same error for too large and too small, so the magnitude decides:
    // "1e400" gives 1 + 400 > 0 and infinity, "1e-400" gives 1 - 400 and zero.
    value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != word.data() + n) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// ---------------------------------------------------------------------------------------
// BCGSValue

BCGSValue::BCGSValue(BCGSMap m) : _storage(std::make_shared<BCGSMap>(std::move(m))) {}
// Shares the caller's map instead of copying it. A null pointer leaves the value empty, so a value
// of kind Map has a map behind it, which the writer relies on when it dereferences. The list and
// bag pointer constructors do the same.
BCGSValue::BCGSValue(std::shared_ptr<BCGSMap> m) {
  if (m) _storage = std::move(m);
}
BCGSValue::BCGSValue(BCGSList l) : _storage(std::make_shared<BCGSList>(std::move(l))) {}
BCGSValue::BCGSValue(std::shared_ptr<BCGSList> l) {
  if (l) _storage = std::move(l);
}
// Copies the bag, and with it the bag's map, so keys added to the original later do not show up
// here; the shared_ptr form below keeps the link.
BCGSValue::BCGSValue(const BCGSData& bag) : _storage(std::make_shared<BCGSData>(bag)) {}
BCGSValue::BCGSValue(std::shared_ptr<BCGSData> bag) {
  if (bag) _storage = std::move(bag);
}
BCGSValue::BCGSValue(std::vector<int32_t> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<int64_t> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<float> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<double> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<std::string> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<bool> v) : _storage(std::make_shared<decltype(v)>(std::move(v))) {}
BCGSValue::BCGSValue(std::vector<std::shared_ptr<BCGSData>> v)
    : _storage(std::make_shared<decltype(v)>(std::move(v))) {}

// No conversion: the number 1 or the text "true" gives nothing, unlike the To methods, which
// accept several kinds.
std::optional<bool> BCGSValue::AsBool() const {
  if (auto* b = Get<bool>()) return *b;
  return std::nullopt;
}
// The pointer returned shares the stored map, so a change made through it is seen by this value.
// Null means the value is of another kind.
std::shared_ptr<BCGSMap> BCGSValue::AsMap() const {
  if (auto* m = Get<std::shared_ptr<BCGSMap>>()) return *m;
  return nullptr;
}
std::shared_ptr<BCGSList> BCGSValue::AsList() const {
  if (auto* l = Get<std::shared_ptr<BCGSList>>()) return *l;
  return nullptr;
}

// An empty value counts as 0, while a value that cannot be converted gives nothing. Doubles are
// rounded half to even, so 12.5 gives 12, but the text "12.5" is refused because texts must be
// whole numbers.
std::optional<int32_t> BCGSValue::ToInt32() const {
  switch (kind()) {
    case Kind::Null:
      return 0;
    case Kind::Int32:
      return *Get<int32_t>();
    case Kind::Int64:
      return Int64ToInt32(*Get<int64_t>());
    case Kind::Double:
      return DoubleToInt32(*Get<double>());
    case Kind::Float:
      return DoubleToInt32(*Get<float>());
    case Kind::Bool:
      return *Get<bool>() ? 1 : 0;
    case Kind::String: {
      auto v = ParseIntegerText(*Get<std::string>());
      // Parsed as 64 bits first and then narrowed, so a text such as "3000000000" gives nothing
      // instead of wrapping round.
      return v ? Int64ToInt32(*v) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<int64_t> BCGSValue::ToInt64() const {
  switch (kind()) {
    case Kind::Null:
      return 0;
    case Kind::Int64:
      return *Get<int64_t>();
    case Kind::Int32:
      return *Get<int32_t>();
    case Kind::Double:
      return DoubleToInt64(*Get<double>());
    case Kind::Float:
      // A float widens to double without loss, so one rounding and range check serves both kinds.
      return DoubleToInt64(*Get<float>());
    case Kind::Bool:
      return *Get<bool>() ? 1 : 0;
    case Kind::String:
      return ParseIntegerText(*Get<std::string>());
    default:
      return std::nullopt;
  }
}

std::optional<float> BCGSValue::ToFloat() const {
  switch (kind()) {
    case Kind::Null:
      return 0.0f;
    case Kind::Float:
      return *Get<float>();
    case Kind::Double:
      return static_cast<float>(*Get<double>());
    case Kind::Int32:
      return static_cast<float>(*Get<int32_t>());
    case Kind::Int64:
      // A float has 24 significant bits, so large integers are rounded: 16777217 becomes 16777216.
      return static_cast<float>(*Get<int64_t>());
    case Kind::Bool:
      return *Get<bool>() ? 1.0f : 0.0f;
    case Kind::String: {
      // Unlike the integer conversions, texts may have a fraction, an exponent or be one of the
      // words NaN and Infinity.
      auto v = ParseDecimalText(*Get<std::string>());
      if (v) return static_cast<float>(*v);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Same rules as ToFloat, without the narrowing. Int64 values beyond 2^53 may still lose their
// lowest digits.
std::optional<double> BCGSValue::ToDouble() const {
  switch (kind()) {
    case Kind::Null:
      return 0.0;
    case Kind::Double:
      return *Get<double>();
    case Kind::Float:
      return static_cast<double>(*Get<float>());
    case Kind::Int32:
      return static_cast<double>(*Get<int32_t>());
    case Kind::Int64:
      return static_cast<double>(*Get<int64_t>());
    case Kind::Bool:
      return *Get<bool>() ? 1.0 : 0.0;
    case Kind::String:
      return ParseDecimalText(*Get<std::string>());
    default:
      return std::nullopt;
  }
}

namespace {
// The pointer test comes first, so two values that share one container are equal without walking
// it. A shared list holding NaN therefore equals itself, while a separate list with the same
// contents does not.
template <class T>
bool SharedEqual(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}
}  // namespace

bool BCGSValue::operator==(const BCGSValue& other) const {
  // Kinds are not converted for comparison: an Int32 of 5 and a Double of 5.0 are unequal, so a
  // number set by code can differ from the same number read from JSON.
  if (kind() != other.kind()) return false;
  return std::visit(
      [&](const auto& mine) -> bool {
        using T = std::decay_t<decltype(mine)>;
        // With the kinds equal, both variants hold the same alternative, so get_if does not return
        // null here.
        const T& theirs = *std::get_if<T>(&other._storage);
        if constexpr (std::is_same_v<T, std::shared_ptr<BCGSData>>) {
          if (mine == theirs) return true;
          if (!mine || !theirs) return false;
          // Bags are equal when their maps are; two bags without a map are equal, one with and one
          // without are not.
          return SharedEqual(mine->BaseData(), theirs->BaseData());
        } else if constexpr (std::is_same_v<
                                 T, std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>>>) {
          if (mine == theirs) return true;
          if (!mine || !theirs || mine->size() != theirs->size()) return false;
          // Comparing the vectors directly would compare bag addresses. Wrapping each element in a
          // BCGSValue compares the contents, and null elements as empty values.
          for (size_t i = 0; i < mine->size(); ++i)
            if (!(BCGSValue((*mine)[i]) == BCGSValue((*theirs)[i]))) return false;
          return true;
        } else if constexpr (requires { *mine; }) {
          return SharedEqual(mine, theirs);
        } else {
          return mine == theirs;
        }
      },
      _storage);
}

// ---------------------------------------------------------------------------------------
// BCGSData

BCGSData::BCGSData() : _data(std::make_shared<BCGSMap>()) {}

// Does not throw on broken text: the message goes to the log and is kept in _readError. Valid JSON
// that is not an object, such as "[1]", leaves the bag without a map and without an error;
// TryParse tells the two apart.
BCGSData::BCGSData(std::string_view jsonString) {
  if (jsonString.empty()) return;
  std::string error;
  auto value = BCGSJson::TryParse(jsonString, &error);
  if (!value) {
    _readError = error;
    engine::Debug::LogWarning("BCGSData: unreadable JSON: " + error);
    return;
  }
  _data = value->AsMap();
}

// Gives the copy its own map, so adding a key to one bag does not touch the other. A source
// without a map yields an empty one, and its read error is not carried over.
BCGSData::BCGSData(const BCGSData& wrapper)
    : _data(wrapper._data ? std::make_shared<BCGSMap>(*wrapper._data)
                          : std::make_shared<BCGSMap>()) {}

BCGSData& BCGSData::operator=(const BCGSData& other) {
  // Assigning a bag to itself changes nothing, which also keeps its read error; any other
  // assignment clears it.
  if (this != &other) {
    _data = other._data ? std::make_shared<BCGSMap>(*other._data) : std::make_shared<BCGSMap>();
    _readError.reset();
  }
  return *this;
}

BCGSData::BCGSData(const BCGSMap& data) : _data(std::make_shared<BCGSMap>(data)) {}
BCGSData::BCGSData(BCGSMap&& data) : _data(std::make_shared<BCGSMap>(std::move(data))) {}

// Stricter than the constructor: text that parses to anything but an object is a failure, with its
// own message. The error argument may be null.
std::optional<BCGSData> BCGSData::TryParse(std::string_view jsonString, std::string* error) {
  auto value = BCGSJson::TryParse(jsonString, error);
  if (!value) return std::nullopt;
  auto map = value->AsMap();
  if (!map) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  BCGSData bag;
  bag._data = std::move(map);
  return bag;
}

// True for a key whose value is null as well, although the getters treat such a key as missing.
bool BCGSData::ContainsKey(std::string_view key) const {
  return _data && _data->contains(std::string(key));
}

// The result points into the map, so it must not be kept across changes to the bag. A bag without
// a map has no keys.
const BCGSValue* BCGSData::Find(std::string_view key) const {
  if (!_data) return nullptr;
  auto it = _data->find(std::string(key));
  return it == _data->end() ? nullptr : &it->second;
}

// Folds a null value into a missing one, so the getters below need to handle a single absent case.
const BCGSValue* BCGSData::Lookup(std::string_view name) const {
  const BCGSValue* v = Find(name);
  return v && !v->IsNull() ? v : nullptr;
}

// A bag without a map is written as null, an empty one as {}.
std::string BCGSData::ToString() const {
  return BCGSJson::To(BCGSValue(_data));
}

std::optional<std::string> BCGSData::GetString(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  // Only stored strings count; a number is not turned into text.
  if (v && v->AsString()) return *v->AsString();
  return std::nullopt;
}

std::optional<bool> BCGSData::GetBoolean(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->AsBool() : std::nullopt;
}

// A missing or null entry gives 0, while one that is present but does not convert gives nothing:
// "12" gives 12 and "abc" gives an empty optional. GetLong, GetFloat and GetDouble follow the same
// rule; GetBoolean gives nothing in both cases.
std::optional<int32_t> BCGSData::GetInt(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->ToInt32() : 0;
}

std::optional<int64_t> BCGSData::GetLong(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->ToInt64() : 0;
}

std::optional<float> BCGSData::GetFloat(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->ToFloat() : 0.0f;
}

std::optional<double> BCGSData::GetDouble(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->ToDouble() : 0.0;
}

// Finds only dates stored by code. The reader leaves date text as a string, so such an entry gives
// nothing here and must be read with GetString.
std::optional<DateTime> BCGSData::GetDate(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  if (v && v->Get<DateTime>()) return *v->Get<DateTime>();
  return std::nullopt;
}

std::shared_ptr<BCGSData> BCGSData::GetBCGSData(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  if (!v) return nullptr;
  // A stored bag is handed out itself, so changes to it reach this bag. A map, which is what the
  // reader makes of a nested object, is copied into a new bag, and changes there stay apart.
  if (auto* bag = v->Get<std::shared_ptr<BCGSData>>()) return *bag;
  if (auto map = v->AsMap()) return std::make_shared<BCGSData>(*map);
  return nullptr;
}

std::shared_ptr<BCGSList> BCGSData::GetObjectList(std::string_view name) const {
  const BCGSValue* v = Lookup(name);
  return v ? v->AsList() : nullptr;
}

namespace {
// Matches the exact list type only. Lists read from JSON are general lists, so they give null here
// and are reached through GetObjectList.
template <class T>
std::shared_ptr<std::vector<T>> StoredList(const BCGSValue* v) {
  if (!v) return nullptr;
  if (auto* list = v->Get<std::shared_ptr<std::vector<T>>>()) return *list;
  return nullptr;
}

// A list as the reader makes it, converted element by element; every element must be a
// double that fits the element type.
template <class T, class Convert>
std::shared_ptr<std::vector<T>> ConvertedList(const BCGSValue* v, std::string_view name,
                                              Convert convert) {
  if (!v) return nullptr;
  // A list already of the wanted type is shared as it is; only a general list is converted, into a
  // new vector that no longer follows the original.
  if (auto typed = StoredList<T>(v)) return typed;
  auto list = v->AsList();
  if (!list) return nullptr;
  auto out = std::make_shared<std::vector<T>>();
  out->reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    // Only Double elements are accepted, the kind the reader uses for numbers. An Int32 put into a
    // general list by code, a text or a null fails.
    const double* d = (*list)[i].Get<double>();
    std::optional<T> converted = d ? convert(*d) : std::nullopt;
    if (!converted) {
      engine::Debug::LogWarning("BCGSData: element " + std::to_string(i) + " of \"" +
                                std::string(name) + "\" does not convert to a number list");
      // One bad element gives up the entire list, so callers do not get a shortened one whose
      // positions have moved.
      return nullptr;
    }
    out->push_back(*converted);
  }
  return out;
}
}  // namespace

std::shared_ptr<std::vector<std::string>> BCGSData::GetStringList(std::string_view name) const {
  return StoredList<std::string>(Lookup(name));
}
std::shared_ptr<std::vector<bool>> BCGSData::GetBooleanList(std::string_view name) const {
  return StoredList<bool>(Lookup(name));
}
std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>> BCGSData::GetBCGSDataList(
    std::string_view name) const {
  return StoredList<std::shared_ptr<BCGSData>>(Lookup(name));
}
std::shared_ptr<std::vector<int32_t>> BCGSData::GetIntList(std::string_view name) const {
  // Elements are rounded as in ToInt32: [1, 2.5] gives 1 and 2, while [3e9] is out of range and
  // gives null.
  return ConvertedList<int32_t>(Lookup(name), name, DoubleToInt32);
}
std::shared_ptr<std::vector<int64_t>> BCGSData::GetLongList(std::string_view name) const {
  return ConvertedList<int64_t>(Lookup(name), name, DoubleToInt64);
}
std::shared_ptr<std::vector<float>> BCGSData::GetFloatList(std::string_view name) const {
  return ConvertedList<float>(
      Lookup(name), name, [](double d) -> std::optional<float> { return static_cast<float>(d); });
}
std::shared_ptr<std::vector<double>> BCGSData::GetDoubleList(std::string_view name) const {
  return ConvertedList<double>(Lookup(name), name,
                               [](double d) -> std::optional<double> { return d; });
}

// ---------------------------------------------------------------------------------------
// Reader

using TOKEN = BCGSJson::Parser::TOKEN;

// Reads a single value from the start of the text; whatever follows that value is not looked at.
BCGSValue BCGSJson::Parser::Parse(std::string_view json) {
  Parser parser(json);
  return parser.ParseValue();
}

char BCGSJson::Parser::PeekChar() const {
  // The text ended where a further token was required.
  if (AtEnd()) throw ParseError("unexpected end of JSON text at " + std::to_string(pos));
  return json[pos];
}

// Needs at least one character left, otherwise PeekChar throws. If the blanks run to the end it
// stops quietly, and the caller must test AtEnd.
void BCGSJson::Parser::EatWhitespace() {
  while (IsIn(WHITE_SPACE, PeekChar())) {
    ++pos;
    if (AtEnd()) break;
  }
}

// Takes everything up to the next break character or the end of the text. The view points into the
// source text, so nothing is copied.
std::string_view BCGSJson::Parser::NextWord() {
  size_t start = pos;
  while (!IsIn(WORD_BREAK, PeekChar())) {
    ++pos;
    if (AtEnd()) break;
  }
  return json.substr(start, pos - start);
}

// Closing brackets, commas and the words true, false and null are consumed here. Opening brackets,
// quotes, colons and numbers are left at pos for the method that handles them, which is why
// ParseObject and ParseArray begin with ++pos.
TOKEN BCGSJson::Parser::NextToken() {
  EatWhitespace();
  if (AtEnd()) return TOKEN::NONE;
  switch (json[pos]) {
    case '{':
      return TOKEN::CURLY_OPEN;
    case '}':
      ++pos;
      return TOKEN::CURLY_CLOSE;
    case '[':
      return TOKEN::SQUARED_OPEN;
    case ']':
      ++pos;
      return TOKEN::SQUARED_CLOSE;
    case ',':
      ++pos;
      return TOKEN::COMMA;
    case '"':
      return TOKEN::STRING;
    case ':':
      return TOKEN::COLON;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case '-':
    // First letters of Infinity and NaN, which the writer produces for such doubles.
    case 'I':
    case 'N':
      return TOKEN::NUMBER;
    default:
      break;
  }
  std::string_view word = NextWord();
  if (word == "false") return TOKEN::FALSE;
  if (word == "true") return TOKEN::TRUE;
  if (word == "null") return TOKEN::NULL_;
  return TOKEN::NONE;
}

BCGSValue BCGSJson::Parser::ParseValue() {
  return ParseByToken(NextToken());
}

// Takes a token already read, so that ParseArray can look at it first. The default covers null
// along with tokens that start no value.
BCGSValue BCGSJson::Parser::ParseByToken(TOKEN token) {
  switch (token) {
    case TOKEN::STRING:
      return ParseString();
    case TOKEN::NUMBER:
      return ParseNumber();
    case TOKEN::CURLY_OPEN:
      return ParseObject();
    case TOKEN::SQUARED_OPEN:
      return ParseArray();
    case TOKEN::TRUE:
      return true;
    case TOKEN::FALSE:
      return false;
    default:
      return {};
  }
}

namespace {
// Counts nested objects and arrays together, so hostile or broken text cannot recurse until the
// stack runs out. The destructor lowers the count on normal return and when a ParseError unwinds.
struct DepthGuard {
  int32_t& depth;
  DepthGuard(int32_t& d, int limit) : depth(d) {
    if (++depth > limit) {
      // The destructor does not run for an object whose constructor throws, so the count is put
      // back by hand.
      --depth;
      throw BCGSJson::ParseError("JSON nested deeper than " + std::to_string(limit) + " levels");
    }
  }
  ~DepthGuard() { --depth; }
};
}  // namespace

BCGSValue BCGSJson::Parser::ParseObject() {
  DepthGuard guard(depth, MaxDepth);
  auto table = std::make_shared<BCGSMap>();
  ++pos;  // the opening brace
  while (true) {
    switch (NextToken()) {
      case TOKEN::NONE:
        return {};
      case TOKEN::COMMA:
        // Commas are simply skipped, so doubled and trailing ones are accepted: {"a":1,,} has one
        // entry.
        continue;
      case TOKEN::CURLY_CLOSE:
        return BCGSValue(std::move(table));
      default: {
        std::string name = ParseString();
        // A name without a colon gives up the object: the result is an empty value, not the
        // entries read so far.
        if (NextToken() != TOKEN::COLON) return {};
        ++pos;  // the colon
        // A repeated name keeps its first place and takes the last value.
        table->insert_or_assign(name, ParseValue());
      }
    }
  }
}

BCGSValue BCGSJson::Parser::ParseArray() {
  DepthGuard guard(depth, MaxDepth);
  auto array = std::make_shared<BCGSList>();
  ++pos;  // the opening bracket
  while (true) {
    TOKEN token = NextToken();
    switch (token) {
      case TOKEN::NONE:
        // An unknown word ends up here, so [1, foo] as a whole becomes an empty value.
        return {};
      case TOKEN::COMMA:
        continue;
      case TOKEN::SQUARED_CLOSE:
        return BCGSValue(std::move(array));
      case TOKEN::COLON:
        // Nothing consumes a colon here; going on would append empty values for ever.
        throw ParseError("colon inside a JSON array at " + std::to_string(pos));
      default:
        // Passes the token on instead of calling ParseValue, which would read another one: in
        // [true] the word has already been consumed.
        array->push_back(ParseByToken(token));
    }
  }
}

std::string BCGSJson::Parser::ParseString() {
  std::string s;
  // The opening quote, or whatever stands in its place.
  if (!AtEnd()) ++pos;
  // A high surrogate from a \u escape waits for its low half; an unpaired half of either
  // kind is stored as U+FFFD, since UTF-8 text cannot hold it.
  char16_t pendingHigh = 0;
  // Must run before anything else is appended, so the replacement for an unpaired half lands where
  // that half stood.
  auto flushPending = [&] {
    if (pendingHigh) AppendUtf8(s, kReplacement);
    pendingHigh = 0;
  };
  // Ends at the closing quote or at the end of the text; an unclosed string gives what was read so
  // far.
  while (!AtEnd()) {
    char c = json[pos++];
    if (c == '"') break;
    if (c == '\\') {
      if (AtEnd()) break;
      c = json[pos++];
      switch (c) {
        case '"':
        case '\\':
        case '/':
          flushPending();
          s += c;
          break;
        case 'b':
          flushPending();
          s += '\b';
          break;
        case 'f':
          flushPending();
          s += '\f';
          break;
        case 'n':
          flushPending();
          s += '\n';
          break;
        case 'r':
          flushPending();
          s += '\r';
          break;
        case 't':
          flushPending();
          s += '\t';
          break;
        case 'u': {
          // pos never exceeds the size here, so the subtraction cannot wrap, and four digits are
          // sure to be there for the loop.
          if (json.size() - pos < 4) throw ParseError("truncated \\u escape in JSON text");
          char16_t unit = 0;
          for (int i = 0; i < 4; ++i) {
            char h = json[pos++];
            int d = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
            if (d < 0) throw ParseError("malformed \\u escape in JSON text");
            unit = static_cast<char16_t>(unit * 16 + d);
          }
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A second high half in a row shows that the first one had no partner.
            flushPending();
            pendingHigh = unit;
          } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (pendingHigh) {
              AppendUtf8(s, 0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (unit - 0xDC00));
              pendingHigh = 0;
            } else {
              AppendUtf8(s, kReplacement);
            }
          } else {
            flushPending();
            AppendUtf8(s, unit);
          }
          break;
        }
        default:
          break;  // an unknown escape is dropped with its backslash
      }
      continue;
    }
    flushPending();
    if (static_cast<unsigned char>(c) < 0x80) {
      s += c;
      continue;
    }
    char32_t cp;
    // pos is already past c, so the sequence starts at pos - 1.
    size_t len = DecodeUtf8(json, pos - 1, cp);
    if (len == 0) {
      // Only this one byte is used up, so reading resumes at the next byte and a good character
      // after a bad byte survives.
      AppendUtf8(s, kReplacement);  // a byte that is not UTF-8
    } else {
      s.append(json.substr(pos - 1, len));
      pos += len - 1;
    }
  }
  // A high half right before the end of the string is still waiting at this point.
  flushPending();
  return s;
}

// Numbers become doubles whatever their form, so integers beyond 2^53 can lose digits:
// 9007199254740993 reads as 9007199254740992. A word that is no number, such as 1.2.3, gives 0.
BCGSValue BCGSJson::Parser::ParseNumber() {
  std::string_view word = NextWord();
  auto value = ParseBCGSNumberWord(word);
  return value ? *value : 0.0;
}

// Empty text gives an empty value, while broken text lets ParseError through to the caller.
// TryParse catches that error, and it reports empty text as one.
BCGSValue BCGSJson::From(std::string_view json) {
  if (json.empty()) return {};
  return Parser::Parse(json);
}

std::string BCGSJson::To(const BCGSValue& obj) {
  return Serializer::Serialize(obj);
}

std::optional<BCGSValue> BCGSJson::TryParse(std::string_view json, std::string* error) {
  try {
    return Parser::Parse(json);
  } catch (const ParseError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------
// Writer

namespace {
// Nesting only code can build (a map holding itself included) stops here.
constexpr int kMaxWriteDepth = 256;
}  // namespace

std::string BCGSJson::Serializer::Serialize(const BCGSValue& obj) {
  Serializer serializer;
  serializer.SerializeValue(obj, 0);
  // The move is explicit because a member of a local object would otherwise be copied on return.
  return std::move(serializer.builder);
}

void BCGSJson::Serializer::SerializeString(std::string_view str) {
  static constexpr char hex[] = "0123456789abcdef";
  auto unit = [&](char32_t u) {
    builder += "\\u";
    builder += hex[(u >> 12) & 0xF];
    builder += hex[(u >> 8) & 0xF];
    builder += hex[(u >> 4) & 0xF];
    builder += hex[u & 0xF];
  };
  builder += '"';
  for (size_t i = 0; i < str.size();) {
    char c = str[i];
    switch (c) {
      case '"':
        builder += "\\\"";
        ++i;
        continue;
      case '\\':
        builder += "\\\\";
        ++i;
        continue;
      case '\b':
        builder += "\\b";
        ++i;
        continue;
      case '\f':
        builder += "\\f";
        ++i;
        continue;
      case '\n':
        builder += "\\n";
        ++i;
        continue;
      case '\r':
        builder += "\\r";
        ++i;
        continue;
      case '\t':
        builder += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    // Bytes from 0x80 up fail this test whether char is signed or not. Control characters and 127
    // fail it too, and are decoded below as one-byte sequences.
    if (c >= 32 && c <= 126) {
      builder += c;
      ++i;
      continue;
    }
    char32_t cp;
    size_t len = DecodeUtf8(str, i, cp);
    if (len == 0) {
      cp = kReplacement;
      // Steps over just the bad byte; a length of 0 would keep the loop in place for ever.
      len = 1;
    }
    i += len;
    if (cp >= 0x10000) {
      // Splits the code point into two surrogates: U+1F600 leaves 0xF600, whose upper ten bits
      // give D83D and lower ten DE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  builder += '"';
}

// Entries are written in the map's own order. Each value goes one level deeper, which is what
// finally stops a map that holds itself.
void BCGSJson::Serializer::SerializeMap(const BCGSMap& map, int depth) {
  builder += '{';
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) builder += ',';
    first = false;
    SerializeString(key);
    builder += ':';
    SerializeValue(value, depth + 1);
  }
  builder += '}';
}

template <class T>
void BCGSJson::Serializer::SerializeArray(const std::vector<T>& list, int depth) {
  builder += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) builder += ',';
    first = false;
    // The elements of a vector<bool> are proxies, not bools, so they are written directly and not
    // wrapped in a BCGSValue.
    if constexpr (std::is_same_v<T, bool>)
      builder += item ? "true" : "false";
    else
      SerializeValue(BCGSValue(item), depth + 1);
  }
  builder += ']';
}

void BCGSJson::Serializer::SerializeValue(const BCGSValue& value, int depth) {
  // Writes null in place of the value, so the text around it stays well formed.
  if (depth > kMaxWriteDepth) {
    engine::Debug::LogWarning("BCGSJson: value nested too deep to write; written as null");
    builder += "null";
    return;
  }
  using Kind = BCGSValue::Kind;
  switch (value.kind()) {
    case Kind::Null:
      builder += "null";
      return;
    case Kind::String:
      SerializeString(*value.AsString());
      return;
    case Kind::Bool:
      builder += *value.Get<bool>() ? "true" : "false";
      return;
    case Kind::Double:
      AppendNumber(builder, *value.Get<double>());
      return;
    case Kind::Float:
      AppendNumber(builder, *value.Get<float>());
      return;
    case Kind::Int32:
      builder += std::to_string(*value.Get<int32_t>());
      return;
    case Kind::Int64:
      builder += std::to_string(*value.Get<int64_t>());
      return;
    case Kind::Map:
      SerializeMap(*value.AsMap(), depth);
      return;
    case Kind::List:
      SerializeArray(*value.AsList(), depth);
      return;
    case Kind::Enum: {
      const auto& e = *value.Get<BCGSEnumMember>();
      // Written as a quoted string in both cases: a member without a name with value 3 becomes
      // "3", not the number 3.
      SerializeString(e.name.empty() ? std::to_string(e.value) : e.name);
      return;
    }
    case Kind::Char: {
      std::string one;
      char32_t code = value.Get<BCGSChar>()->code;
      // AppendUtf8 would encode a lone surrogate or an oversized code into bytes that are not
      // UTF-8, so they are replaced first.
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
      AppendUtf8(one, code);
      SerializeString(one);
      return;
    }
    case Kind::Date:
      SerializeString(value.Get<DateTime>()->ToIsoString());
      return;
    case Kind::Bag: {
      // A bag is written exactly like its map and adds no nesting level of its own.
      auto map = (*value.Get<std::shared_ptr<BCGSData>>())->BaseData();
      if (map)
        SerializeMap(*map, depth);
      else
        builder += "null";
      return;
    }
    case Kind::IntList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<int32_t>>>(), depth);
      return;
    case Kind::LongList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<int64_t>>>(), depth);
      return;
    case Kind::FloatList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<float>>>(), depth);
      return;
    case Kind::DoubleList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<double>>>(), depth);
      return;
    case Kind::StringList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<std::string>>>(), depth);
      return;
    case Kind::BoolList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<bool>>>(), depth);
      return;
    case Kind::BagList:
      SerializeArray(**value.Get<std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>>>(), depth);
      return;
  }
}
