/* A disk that is full for the host's writer alone: preloaded into
 * keyfold-host, it makes every write() into a temporary of the writer (a
 * hidden file whose name ends in ".tmp-", 16 hexadecimal digits, "-" and 8
 * more: the pattern of hostkit's TemporaryNameBeside, its check unread) fail
 * with ENOSPC, as a full disk does. Everything else (the transcript, the
 * trace, reads) goes through unchanged, so a test sees exactly how the host
 * meets a full disk at each file it writes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int IsWritersTemporary(int fd) {
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = '\0';
  const char* name = strrchr(path, '/');
  name = name ? name + 1 : path;
  const size_t size = strlen(name);
  static const size_t kSuffix = 5 + 16 + 1 + 8;
  if (name[0] != '.' || size < kSuffix + 2) return 0;
  const char* tag = name + size - kSuffix;
  if (strncmp(tag, ".tmp-", 5) != 0 || tag[5 + 16] != '-') return 0;
  for (const char* digit = tag + 5; *digit; ++digit) {
    if (digit == tag + 5 + 16) continue;
    if (!((*digit >= '0' && *digit <= '9') || (*digit >= 'a' && *digit <= 'f'))) return 0;
  }
  return 1;
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (count > 0 && IsWritersTemporary(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real_write(fd, bytes, count);
}
