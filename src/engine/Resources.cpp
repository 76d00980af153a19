/*
 * Logs the two kinds of error behind a null from ResourceRegistry::Create, which keeps the logging
 * header out of the template's.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

namespace engine::detail {

void LogResourceMissing(std::string_view path)
{
    log::Error("[Resources] Loading the resource \"{}\" failed: nothing is registered there", path);
}

void LogResourceFailed(std::string_view path, std::string_view reason)
{
    log::Error("[Resources] Loading the resource \"{}\" failed: {}", path, reason);
}

} // namespace engine::detail
