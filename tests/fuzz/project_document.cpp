// The generator's reader of a studio project document, through the whole generation of a
// project tree into a scratch folder.
#include "fuzz_util.h"
#include "kilngen/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const auto project = fuzz::scratch_dir() / "project";
  fuzz::refusals_allowed([&] {
    kilngen::GenerateRequest req;
    req.project_path = project;
    req.project_data = fuzz::bytes(data, size);
    (void)kilngen::generate_project(req);
  });
  std::error_code ec;
  std::filesystem::remove_all(project, ec);  // the next input starts from an empty folder
  return 0;
}
