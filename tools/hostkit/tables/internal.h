// Included first by every header that only hostkit's own sources may use:
// the table's implementation and the host's state behind the public headers.
#pragma once

#ifndef HOSTKIT_INTERNAL
#error "a private header of hostkit: include the public headers (host.h, session.h, ...) instead"
#endif
