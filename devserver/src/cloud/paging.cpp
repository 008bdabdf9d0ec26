/*
 * Filters, sorts and cuts a list of JSON documents into one page, as a request's context object
 * asks. PageOf drives it: CheckCriteria refuses bad criteria first, MatchesCriteria then picks the
 * documents, and Compare orders them by the sort keys. Filter and sort both read fields through
 * AtPath, whose null pointer for a missing field the helpers treat like a JSON null. No state is
 * kept between calls.
 */
#include "cloud/paging.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cloud/failure.h"

namespace devserver::cloud {

namespace {

constexpr int64_t kMaxRowsPerPage = 1000;
// Far beyond any list the server keeps; bounds (page - 1) * rows.
constexpr int64_t kMaxPageNumber = 1000000;

// Orders numbers with numbers and texts with texts; values of different kinds by kind.
int Compare(const Json* a, const Json* b) {
  // Missing and null are equal and lower than any other value, so documents without the field come
  // first in an ascending sort and last in a descending one.
  if (!a || a->is_null()) return (!b || b->is_null()) ? 0 : -1;
  if (!b || b->is_null()) return 1;
  if (a->is_number() && b->is_number()) {
    // As doubles, 3 and 3.0 are equal; integers beyond 2^53 may tie although they differ.
    const double x = a->get<double>(), y = b->get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a->is_string() && b->is_string()) {
    const auto& x = a->get_ref<const std::string&>();
    const auto& y = b->get_ref<const std::string&>();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (*a == *b) return 0;
  return static_cast<int>(a->type()) < static_cast<int>(b->type()) ? -1 : 1;
}

bool Equal(const Json* a, const Json& b) {
  if (!a) return b.is_null();
  if (a->is_number() && b.is_number()) return a->get<double>() == b.get<double>();
  return *a == b;
}

// A criterion is either a plain value to equal or an object of operators that must all hold:
// {"$gte": 10, "$lt": 20} accepts 10 and refuses 20.
bool MatchOne(const Json* value, const Json& criterion) {
  const bool isOperator = criterion.is_object() && !criterion.empty() &&
                          criterion.begin().key().size() > 1 && criterion.begin().key()[0] == '$';
  if (!isOperator) return Equal(value, criterion);
  for (auto it = criterion.begin(); it != criterion.end(); ++it) {
    const std::string& op = it.key();
    const Json& arg = it.value();
    bool ok;
    if (op == "$ne") {
      // Also true for a missing field, unless the argument is null: {"$ne": null} asks for a field
      // that is present and not null.
      ok = !Equal(value, arg);
    } else if (op == "$in") {
      if (!arg.is_array()) throw Malformed("\"$in\" needs a list");
      ok = std::any_of(arg.begin(), arg.end(), [&](const Json& v) { return Equal(value, v); });
    } else if (op == "$gt" || op == "$gte" || op == "$lt" || op == "$lte") {
      // Without this, Compare would rank a missing field lowest and {"$lt": 5} would match
      // documents that lack it.
      if (!value || value->is_null()) return false;
      const int c = Compare(value, &arg);
      ok = op == "$gt" ? c > 0 : op == "$gte" ? c >= 0 : op == "$lt" ? c < 0 : c <= 0;
    } else {
      throw Malformed("unknown search operator " + op);
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void CheckCriteria(const Json& criteria) {
  if (criteria.is_null()) return;
  if (!criteria.is_object()) throw Malformed("\"searchCriteria\" must be an object");
  static const char* kOperators[] = {"$ne", "$in", "$gt", "$gte", "$lt", "$lte"};
  for (auto it = criteria.begin(); it != criteria.end(); ++it) {
    const Json& c = it.value();
    // An object whose first key does not start with '$' is a plain value to compare with, so its
    // keys are not checked. Once the first key does, the others must be known operators too.
    if (!c.is_object() || c.empty() || c.begin().key().empty() || c.begin().key()[0] != '$') {
      continue;
    }
    for (auto op = c.begin(); op != c.end(); ++op) {
      if (std::none_of(std::begin(kOperators), std::end(kOperators),
                       [&](const char* k) { return op.key() == k; })) {
        throw Malformed("unknown search operator " + op.key());
      }
      if (op.key() == "$in" && !op.value().is_array()) throw Malformed("\"$in\" needs a list");
    }
  }
}

// Follows a dotted path: "a.b" takes "a" from the document, then "b" from the result. Parts name
// object keys only, so a path cannot index into a list, and a key that itself contains a dot
// cannot be reached. The pointer refers into the document and lasts only as long as it does.
const Json* AtPath(const Json& document, const std::string& path) {
  const Json* at = &document;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t dot = path.find('.', start);
    const std::string part =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object()) return nullptr;
    auto it = at->find(part);
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return at;
}

// Null or empty criteria match every document; otherwise all the paths must match.
bool MatchesCriteria(const Json& document, const Json& criteria) {
  if (criteria.is_null()) return true;
  CheckCriteria(criteria);
  for (auto it = criteria.begin(); it != criteria.end(); ++it) {
    if (!MatchOne(AtPath(document, it.key()), it.value())) return false;
  }
  return true;
}

Json PageOf(std::vector<Json> documents, const Json& context, int defaultRowsPerPage) {
  if (!context.is_object()) throw Malformed("the page context must be an object");
  const Json pagination = context.value("pagination", Json::object());
  if (!pagination.is_object()) throw Malformed("\"pagination\" must be an object");
  const int64_t rows = OptIntIn(pagination, "rowsPerPage", defaultRowsPerPage, 1, kMaxRowsPerPage);
  const int64_t page = OptIntIn(pagination, "pageNumber", 1, 1, kMaxPageNumber);

  // An explicit null is accepted here and means no filter, whereas a null "pagination" or
  // "sortCriteria" is refused.
  const Json criteria = context.value("searchCriteria", Json::object());
  // Checked before the loop so that bad criteria are refused even when the list is empty.
  CheckCriteria(criteria);
  std::vector<Json> matching;
  for (Json& d : documents) {
    if (MatchesCriteria(d, criteria)) matching.push_back(std::move(d));
  }

  const Json sort = context.value("sortCriteria", Json::object());
  if (!sort.is_object()) throw Malformed("\"sortCriteria\" must be an object");
  std::vector<std::pair<std::string, int>> keys;
  for (auto it = sort.begin(); it != sort.end(); ++it) {
    if (!it.value().is_number_integer()) throw Malformed("sort directions are 1 or -1");
    // Reduced to its sign, so it can simply be multiplied with Compare's result below.
    keys.emplace_back(it.key(), it.value().get<int>() < 0 ? -1 : 1);
  }
  if (!keys.empty()) {
    // Earlier keys decide first and later ones only break ties. Documents equal in all keys keep
    // their incoming order, so pages cut from the same list in separate calls fit together.
    std::stable_sort(matching.begin(), matching.end(), [&](const Json& a, const Json& b) {
      for (const auto& [key, dir] : keys) {
        const int c = Compare(AtPath(a, key), AtPath(b, key));
        if (c != 0) return dir * c < 0;
      }
      return false;
    });
  }

  Json items = Json::array();
  const int64_t total = static_cast<int64_t>(matching.size());
  // With 25 matches and 10 rows, page 3 starts at index 20 and holds 5 items; moreAfter is false
  // since 30 is not below 25. A page past the end is empty, not an error.
  const int64_t first = (page - 1) * rows;
  for (int64_t i = first; i < total && i < first + rows; ++i)
    items.push_back(std::move(matching[i]));
  // "count" is the number of matches over all pages, not of the items on this one.
  Json results = {{"count", total},
                  {"page", page},
                  {"moreBefore", page > 1 && total > 0},
                  {"moreAfter", first + rows < total},
                  {"items", std::move(items)}};
  return {{"results", std::move(results)}, {"context", context}};
}

}  // namespace devserver::cloud
