#pragma once

// The coroutine-task module in one include.

#include "engine/async/CancellationToken.h"
#include "engine/async/LifetimeCancellation.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/Wait.h"
