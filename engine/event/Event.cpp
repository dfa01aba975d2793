/*
 * Hands out handler tokens from 1; 0 marks member-function handlers.
 */
#include "engine/event/Event.h"

#include <atomic>

namespace engine::detail {
EventToken NextEventToken() {
    static std::atomic<EventToken> next{1};
    return next.fetch_add(1);
}
}  // namespace engine::detail
