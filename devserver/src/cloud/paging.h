#pragma once

#include <vector>

#include "cloud/json.h"

namespace devserver::cloud {

// A page query as clients send it:
//   {"pagination": {"rowsPerPage": 50, "pageNumber": 1},
//    "searchCriteria": {"data.playerId": "...", "category": {"$in": ["avatar", "frame"]}},
//    "sortCriteria": {"createdAt": -1, "updatedAt": -1}}
// Criteria keys are dotted paths into each document; a plain value matches by equality, and
// "$ne", "$in", "$gt", "$gte", "$lt", "$lte" compare. Sort keys apply in order, 1 ascending
// and -1 descending. The answer is
//   {"results": {"count": <matches>, "page": n, "moreBefore": bool, "moreAfter": bool,
//                "items": [...]}, "context": <the query>}.
Json PageOf(std::vector<Json> documents, const Json& context, int defaultRowsPerPage);

// Throws Malformed when the criteria use an unknown operator or a bad argument.
void CheckCriteria(const Json& criteria);
// Whether the document matches every criterion (an empty or null object matches all).
bool MatchesCriteria(const Json& document, const Json& criteria);
// The member at a dotted path, or nullptr.
const Json* AtPath(const Json& document, const std::string& path);

}  // namespace devserver::cloud
