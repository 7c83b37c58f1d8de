#pragma once

#include "engine/net/http/HttpTypes.h"

#include <atomic>

namespace engine {

// Runs one request to completion on the calling thread and never throws: every failure comes
// back as a reply with `error` set. The whole exchange is bounded by the request's time-out
// and its reply by `maxReplyBytes`; setting `cancelled` (from any thread) ends it at once
// with HttpError::Cancelled. HttpClient calls it on its workers.
HttpResponse PerformBlocking(const HttpRequest& request,
                             const std::atomic<bool>* cancelled = nullptr);

}  // namespace engine
