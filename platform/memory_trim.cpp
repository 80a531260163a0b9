#include "platform/memory_trim.h"

#include <malloc.h>

namespace harvanta {

void TrimWorkingSet() {
  malloc_trim(0);
}

}  // namespace harvanta
