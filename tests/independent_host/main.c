/*
 * A host written against the plug-in's plain-C headers alone (the interface,
 * host/host_interface.h, and the numbers of its command and resources), in
 * plain C, with a user folder that lives in memory: it drives the plug-in's entry, life
 * cycle, sub-menu, sub-commands and save-as dialog without any of hostkit's
 * code. One scenario per run, so that each starts from a freshly loaded
 * library:
 *
 *   independent_host <scenario> <library file>
 *   independent_host --list
 *
 * --list prints the scenarios' names, one a line, for the test runner to
 * make a test of each. Exit status 0 when the scenario holds, 1 when it
 * does not, 2 on misuse.
 */
#include <stdio.h>
#include <string.h>

#include "tests/independent_host/session.h"

static const struct {
  const char *name;
  Scenario *run;
} scenarios[] = {
#define SCENARIO_ENTRY(name, function) {name, function},
    SCENARIOS(SCENARIO_ENTRY)
#undef SCENARIO_ENTRY
};

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "--list") == 0) {
    for (size_t i = 0; i < sizeof scenarios / sizeof scenarios[0]; ++i)
      printf("%s\n", scenarios[i].name);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: independent_host <scenario> <library file>\n"
                    "       independent_host --list\n");
    return 2;
  }
  const char *name = argv[1];
  for (size_t i = 0; i < sizeof scenarios / sizeof scenarios[0]; ++i) {
    if (strcmp(scenarios[i].name, name) != 0) continue;
    libraryFile = argv[2];
    entry = LoadEntry(libraryFile);
    if (entry == NULL) {
      fprintf(stderr, "cannot load c4d_main from %s\n", libraryFile);
      return 1;
    }
    scenarios[i].run();
    if (failures == 0) printf("%s: ok\n", name);
    return failures == 0 ? 0 : 1;
  }
  fprintf(stderr, "unknown scenario %s\n", name);
  return 2;
}
