/* The start-up benchmark's parent: a small C program that starts each command the same way
 * (posix_spawn, standard output to /dev/null, waited for) and prints each command's median and
 * fastest wall time in milliseconds, one line per command in the order given. The commands take
 * turns, so a change in the machine's load falls on all of them alike. Starting them from the
 * benchmark's own large process would make every start pay for copying that process's page
 * tables, which is not the command's cost (/bin/true took 18-20 ms that way).
 *
 *   spawn_time RUNS -- COMMAND [ARG...] [-- COMMAND [ARG...]]...
 *
 * Exits 1 when a command cannot be started or ends with anything but status 0. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

enum { kMaxCommands = 16 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  const int runs = argc > 1 ? atoi(argv[1]) : 0;
  char** commands[kMaxCommands];
  int n = 0;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--") != 0) continue;
    argv[i] = NULL; /* ends the previous command's arguments */
    if (i + 1 < argc && n < kMaxCommands) commands[n++] = &argv[i + 1];
  }
  if (runs < 1 || n == 0) {
    fprintf(stderr, "usage: spawn_time RUNS -- COMMAND [ARG...] [-- COMMAND [ARG...]]...\n");
    return 2;
  }
  double* ms = calloc((size_t)runs * (size_t)n, sizeof *ms);
  posix_spawn_file_actions_t actions;
  if (!ms || posix_spawn_file_actions_init(&actions) != 0 ||
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) != 0) {
    fprintf(stderr, "spawn_time: out of memory\n");
    return 1;
  }
  for (int r = 0; r < runs; ++r) {
    for (int c = 0; c < n; ++c) {
      pid_t pid;
      int status = 0;
      const double t0 = now_ms();
      const int err = posix_spawn(&pid, commands[c][0], &actions, NULL, commands[c], environ);
      if (err != 0) {
        fprintf(stderr, "spawn_time: cannot start %s: %s\n", commands[c][0], strerror(err));
        return 1;
      }
      if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "spawn_time: %s failed (status %d)\n", commands[c][0], status);
        return 1;
      }
      ms[c * runs + r] = now_ms() - t0;
    }
  }
  for (int c = 0; c < n; ++c) {
    double* mine = ms + c * runs;
    qsort(mine, (size_t)runs, sizeof *mine, by_value);
    printf("%.3f %.3f\n", mine[runs / 2], mine[0]);
  }
  free(ms);
  return 0;
}
