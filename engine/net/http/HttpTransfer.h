#pragma once

#include "engine/net/http/HttpTypes.h"

namespace engine {

// Runs one request to completion on the calling thread and never throws: every failure comes
// back as a reply with `error` set. HttpClient calls it on its workers.
HttpResponse PerformBlocking(const HttpRequest& request);

}  // namespace engine
