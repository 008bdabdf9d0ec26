#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/date_time.h"
#include "data/enum_names.h"
#include "data/ordered_map.h"

class BCGSData;
class BCGSValue;

// A JSON object as the bag holds it: string keys in order of first insertion.
using BCGSMap = OrderedMap<std::string, BCGSValue>;
// A JSON array: values of any kind.
using BCGSList = std::vector<BCGSValue>;

// An enumeration member placed in a map by code; written out by its member name.
struct BCGSEnumMember {
  int64_t value = 0;
  std::string name;  // empty when the value has no member
  bool operator==(const BCGSEnumMember&) const = default;
};

// A single character placed in a map by code; written out as a one-character string.
struct BCGSChar {
  char32_t code = 0;
  bool operator==(const BCGSChar&) const = default;
};

// One loosely typed value of a bag. The reader makes only null, text, double, bool, map
// and list; code may also store integers, floats, enumeration members, characters, dates,
// nested bags and lists of one element type. Maps and lists are shared on copy (a shallow
// copy of a bag shares its nested maps and lists with the source).
class BCGSValue {
 public:
  enum class Kind {
    Null,
    String,
    Double,
    Bool,
    Map,
    List,
    Int32,
    Int64,
    Float,
    Enum,
    Char,
    Date,
    Bag,
    IntList,
    LongList,
    FloatList,
    DoubleList,
    StringList,
    BoolList,
    BagList,
  };
  using Storage =
      std::variant<std::monostate, std::string, double, bool, std::shared_ptr<BCGSMap>,
                   std::shared_ptr<BCGSList>, int32_t, int64_t, float, BCGSEnumMember, BCGSChar,
                   DateTime, std::shared_ptr<BCGSData>, std::shared_ptr<std::vector<int32_t>>,
                   std::shared_ptr<std::vector<int64_t>>, std::shared_ptr<std::vector<float>>,
                   std::shared_ptr<std::vector<double>>, std::shared_ptr<std::vector<std::string>>,
                   std::shared_ptr<std::vector<bool>>,
                   std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>>>;

  BCGSValue() = default;
  BCGSValue(std::nullptr_t) {}
  BCGSValue(std::string s) : _storage(std::move(s)) {}
  BCGSValue(std::string_view s) : _storage(std::string(s)) {}
  BCGSValue(const char* s) : _storage(std::string(s ? s : "")) {}
  BCGSValue(double d) : _storage(d) {}
  BCGSValue(float f) : _storage(f) {}
  BCGSValue(bool b) : _storage(b) {}
  BCGSValue(char c) : _storage(BCGSChar{static_cast<unsigned char>(c)}) {}
  BCGSValue(char16_t c) : _storage(BCGSChar{c}) {}
  BCGSValue(char32_t c) : _storage(BCGSChar{c}) {}
  BCGSValue(BCGSChar c) : _storage(c) {}
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
           !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t>) BCGSValue(I v) {
    if constexpr (std::is_signed_v<I> && sizeof(I) <= 4) {
      _storage = static_cast<int32_t>(v);
    } else if constexpr (sizeof(I) <= 4 || std::is_signed_v<I>) {
      _storage = static_cast<int64_t>(v);
    } else if (v <= static_cast<I>(INT64_MAX)) {
      _storage = static_cast<int64_t>(v);
    } else {
      _storage = static_cast<double>(v);
    }
  }
  template <NamedEnum E>
  BCGSValue(E e)
      : _storage(BCGSEnumMember{static_cast<int64_t>(e), std::string(EnumToString(e))}) {}
  BCGSValue(BCGSEnumMember e) : _storage(std::move(e)) {}
  BCGSValue(DateTime d) : _storage(d) {}
  BCGSValue(BCGSMap m);
  BCGSValue(std::shared_ptr<BCGSMap> m);
  BCGSValue(BCGSList l);
  BCGSValue(std::shared_ptr<BCGSList> l);
  BCGSValue(const BCGSData& bag);
  BCGSValue(std::shared_ptr<BCGSData> bag);
  BCGSValue(std::vector<int32_t> v);
  BCGSValue(std::vector<int64_t> v);
  BCGSValue(std::vector<float> v);
  BCGSValue(std::vector<double> v);
  BCGSValue(std::vector<std::string> v);
  BCGSValue(std::vector<bool> v);
  BCGSValue(std::vector<std::shared_ptr<BCGSData>> v);
  template <class T>
  BCGSValue(std::shared_ptr<std::vector<T>> v) {
    if (v) _storage = std::move(v);
  }

  Kind kind() const { return static_cast<Kind>(_storage.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  const Storage& storage() const { return _storage; }
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&_storage);
  }

  const std::string* AsString() const { return Get<std::string>(); }
  std::optional<bool> AsBool() const;
  std::shared_ptr<BCGSMap> AsMap() const;
  std::shared_ptr<BCGSList> AsList() const;

  // The number rule of the bag's getters: a value of the target type as it is; else a
  // conversion (null gives 0, doubles round half to even for the integer types, booleans
  // give 1 or 0, text is parsed); a value out of range, NaN, an infinity, an unparsable
  // text, a map, a list or any other kind gives empty.
  std::optional<int32_t> ToInt32() const;
  std::optional<int64_t> ToInt64() const;
  std::optional<float> ToFloat() const;
  std::optional<double> ToDouble() const;

  // Deep comparison of contents (maps in order). NaN equals nothing, as numbers go.
  bool operator==(const BCGSValue& other) const;

 private:
  Storage _storage;
};

// Anything that can present itself as a bag's map; the writer writes it as that map.
class IBCGSData {
 public:
  virtual ~IBCGSData() = default;
  virtual std::shared_ptr<BCGSMap> BaseData() const = 0;
};

// A typed, read-mostly view over a string-keyed map of loosely typed values. A missing
// key and a null value read alike: empty for the text, boolean, date, bag and list
// getters, 0 for the number getters (test ContainsKey to tell a missing number from 0).
class BCGSData : public IBCGSData {
 public:
  // A bag over a new empty map.
  BCGSData();
  // Reads the text. A JSON object becomes the map; any other value, an empty text, or a
  // text the reader refuses gives a bag with no map (the refusal is kept in ReadError and
  // logged). The getters of a bag with no map read as on an empty map.
  explicit BCGSData(std::string_view jsonString);
  explicit BCGSData(const std::string& jsonString) : BCGSData(std::string_view(jsonString)) {}
  explicit BCGSData(const char* jsonString)
      : BCGSData(std::string_view(jsonString ? jsonString : "")) {}
  // A bag over a new map with the other bag's entries, in order (nested values shared).
  BCGSData(const BCGSData& wrapper);
  BCGSData& operator=(const BCGSData& other);
  BCGSData(BCGSData&&) noexcept = default;
  BCGSData& operator=(BCGSData&&) noexcept = default;
  // A bag over a new map with the given entries, in order (nested values shared).
  explicit BCGSData(const BCGSMap& data);
  explicit BCGSData(BCGSMap&& data);
  ~BCGSData() override = default;

  // Reads like the text constructor; empty when the text is not a readable JSON object.
  static std::optional<BCGSData> TryParse(std::string_view jsonString,
                                          std::string* error = nullptr);

  // The map itself; null when the bag holds none.
  std::shared_ptr<BCGSMap> BaseData() const override { return _data; }
  void SetBaseData(std::shared_ptr<BCGSMap> data) { _data = std::move(data); }
  bool HasMap() const { return _data != nullptr; }
  const std::optional<std::string>& ReadError() const { return _readError; }

  bool ContainsKey(std::string_view key) const;
  // The stored value, or null when the key is missing.
  const BCGSValue* Find(std::string_view key) const;

  virtual std::string ToString() const;
  std::string JSON() const { return ToString(); }

  std::optional<std::string> GetString(std::string_view name) const;
  std::optional<bool> GetBoolean(std::string_view name) const;
  std::optional<int32_t> GetInt(std::string_view name) const;
  std::optional<int64_t> GetLong(std::string_view name) const;
  std::optional<int64_t> GetNumber(std::string_view name) const { return GetLong(name); }
  std::optional<float> GetFloat(std::string_view name) const;
  std::optional<double> GetDouble(std::string_view name) const;
  std::optional<DateTime> GetDate(std::string_view name) const;
  // A stored bag itself; a stored map as a new bag over a copy of it (changes made through
  // it do not reach this bag).
  std::shared_ptr<BCGSData> GetBCGSData(std::string_view name) const;
  std::shared_ptr<BCGSData> GetObject(std::string_view name) const { return GetBCGSData(name); }
  // A stored list itself, not a copy.
  std::shared_ptr<BCGSList> GetObjectList(std::string_view name) const;
  // Only lists stored with exactly that element type (never those the reader makes).
  std::shared_ptr<std::vector<std::string>> GetStringList(std::string_view name) const;
  std::shared_ptr<std::vector<bool>> GetBooleanList(std::string_view name) const;
  std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>> GetBCGSDataList(
      std::string_view name) const;
  // A list of the element type itself, or a new list converted from a reader's list of
  // doubles. An element that is not a double or does not fit makes the result empty and
  // logs a warning naming the key.
  std::shared_ptr<std::vector<int32_t>> GetIntList(std::string_view name) const;
  std::shared_ptr<std::vector<int64_t>> GetLongList(std::string_view name) const;
  std::shared_ptr<std::vector<float>> GetFloatList(std::string_view name) const;
  std::shared_ptr<std::vector<double>> GetDoubleList(std::string_view name) const;

 private:
  const BCGSValue* Lookup(std::string_view name) const;  // null for missing or null values

  std::shared_ptr<BCGSMap> _data;
  std::optional<std::string> _readError;
};

// The bag's JSON reader and writer. The reader is lenient in the ways the bag's callers
// have always relied on (commas optional, repeated keys keep their first place with the
// last value, NaN and Infinity, every number a double) and strict where leniency could
// hang or exhaust the stack.
class BCGSJson {
 public:
  class ParseError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  class Parser {
   public:
    enum class TOKEN : int32_t {
      NONE = 0,
      CURLY_OPEN = 1,
      CURLY_CLOSE = 2,
      SQUARED_OPEN = 3,
      SQUARED_CLOSE = 4,
      COLON = 5,
      COMMA = 6,
      STRING = 7,
      NUMBER = 8,
      TRUE = 9,
      FALSE = 10,
      NULL_ = 11,
    };
    static constexpr std::string_view WHITE_SPACE = " \t\n\r";
    static constexpr std::string_view WORD_BREAK = " \t\n\r{}[],:\"";
    // Objects and arrays nested deeper than this are refused with a ParseError.
    static constexpr int MaxDepth = 256;

    // Reads one value from the start of the text and ignores what follows it. Throws
    // ParseError where the text ends where a token is required, on a malformed \u escape,
    // on a colon where an array expects a value, and past MaxDepth.
    static BCGSValue Parse(std::string_view json);

   private:
    explicit Parser(std::string_view json) : json(json) {}
    BCGSValue ParseValue();
    BCGSValue ParseByToken(TOKEN token);
    BCGSValue ParseObject();
    BCGSValue ParseArray();
    std::string ParseString();
    BCGSValue ParseNumber();
    TOKEN NextToken();
    std::string_view NextWord();
    void EatWhitespace();
    char PeekChar() const;
    bool AtEnd() const { return pos >= json.size(); }

    std::string_view json;
    size_t pos = 0;
    int32_t depth = 0;
  };

  class Serializer {
   public:
    // Compact JSON: no blanks, no line breaks.
    static std::string Serialize(const BCGSValue& obj);

   private:
    void SerializeValue(const BCGSValue& value, int depth);
    void SerializeMap(const BCGSMap& map, int depth);
    void SerializeString(std::string_view str);
    template <class T>
    void SerializeArray(const std::vector<T>& list, int depth);

    std::string builder;
  };

  // Null for an empty text, else Parser::Parse (which may throw ParseError).
  static BCGSValue From(std::string_view json);
  static std::string To(const BCGSValue& obj);
  // Parse without exceptions: empty on a reading failure, with the reason in `error`.
  static std::optional<BCGSValue> TryParse(std::string_view json, std::string* error = nullptr);
};

// Parses a number word as the reader does: sign, digits, point, exponent, or the words
// NaN, Infinity and -Infinity; locale-independent. Empty when the word is not a number.
std::optional<double> ParseBCGSNumberWord(std::string_view word);
