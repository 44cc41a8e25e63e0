// Writes the front ends' command table from the core's registry: every command name, the
// arguments each binds (from its argument record) and the answer each declares (its body's
// type). `quor_commands_ts FILE` writes FILE; `--check FILE` fails when FILE is not what would
// be written, so a command changed on the core's side only fails until the table is written
// again, and the pages' type check then holds every call against the new table.
#include "app/commands_ts.h"
#include "app/bridge.h"
#include "core/generated_ts_main.h"

int main(int argc, char** argv) {
  return quor::core::generated_ts_main(argc, argv, "quor_commands_ts", quor::app::commands_ts(quor::app::all_commands()),
                                       "the core's command registry", "commands_ts");
}
