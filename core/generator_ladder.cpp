/*
 * Walks the ascending ladder and returns the first class whose threshold lies strictly above the
 * need.
 */
#include "core/generator_ladder.h"

namespace zk {

std::string_view RecommendGeneratorCapacity(Extended need) {
  for (const GeneratorRung& rung : GeneratorCapacityLadder) {
    if (need < rung.threshold) return rung.text;
  }
  return kGeneratorTopClass;
}

}  // namespace zk
