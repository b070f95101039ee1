/* peak_memory OUT PROGRAM ARGUMENT...: runs PROGRAM and writes to the file
 * OUT its exit status and the peak resident memory it reached, in KiB:
 * "<status> <KiB>", the status -1 when it did not end by itself.
 *
 * Linux keeps a process's peak across exec, and a child starts from its
 * parent's memory: a test program spawning the host directly would measure
 * its own size, not the host's. This small program is the parent instead. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: peak_memory OUT PROGRAM ARGUMENT...\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 2;
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) return 2;
  fprintf(out, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
  return fclose(out) == 0 ? 0 : 2;
}
