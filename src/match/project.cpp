/*
 * Maps a project's kind to its points; unlisted kinds fall through to the final return.
 */
#include "match/project.h"

int32_t Project::Score() const {
  switch (Type) {
    case ProjectType::Sira:
      return 20;
    case ProjectType::Fifty:
      return 50;
    case ProjectType::Hundred:
      return 100;
    case ProjectType::Fourhundred:
      return 200;
  }
  return 0;
}
