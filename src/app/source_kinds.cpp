#include "app/source_kinds.h"

#include <array>
#include <stdexcept>

#include "app/messages.h"
#include "legacy/legacy.h"
#include "mixit/mixit.h"

namespace travesa::app {
namespace {

// A folder where neither a nutrient nor a feed was read holds no Mixit data;
// feeds without nutrients come across without their values.
bool NoNutrientsNorFeeds(const legacy::SourceModel& model) {
  return model.Nutrientes.empty() && model.Insumos.empty();
}

constexpr std::array kSourceKinds{
    SourceKind{JobKind::ImportLegacy, legacy::ReadYaqFile, nullptr, nullptr},
    SourceKind{JobKind::ImportMixit, mixit::ReadMixitFolder, NoNutrientsNorFeeds, kNoMixitData},
};

}  // namespace

const SourceKind& SourceKindOf(JobKind job) {
  for (const SourceKind& kind : kSourceKinds)
    if (kind.job == job) return kind;
  throw std::logic_error("a job that reads no source");
}

}  // namespace travesa::app
