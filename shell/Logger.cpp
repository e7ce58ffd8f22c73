/*
 * Awake hands the inverted flag to the engine's application-wide log switch.
 */
#include "shell/Logger.h"

#include "engine/core/Log.h"

void Logger::Awake() { DebugLogs(!disableDebugLogs); }

void Logger::DebugLogs(bool enabled) { engine::Log::SetEnabled(enabled); }
