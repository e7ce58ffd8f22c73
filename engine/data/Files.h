// Whole-file reads, atomic whole-file writes, and the check that keeps a file name that
// comes from outside (a user, a file, a setting) inside its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

// The file's bytes. Throws DataError naming the file when it cannot be read or is larger
// than maxSize.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file,
                                        std::size_t maxSize = std::numeric_limits<std::size_t>::max());
std::string ReadTextFile(const std::filesystem::path& file,
                         std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// Replaces the file's content in one step: the bytes go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the file. Readers see the old
// content or the new, never a part. On failure the temporary file is removed, the old file
// is left as it was, and DataError says why. The folder must exist.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// folder / name, after checking that name is a relative path that stays inside folder: not
// empty, not absolute, no ".." component, no NUL, and no symbolic link on the way (existing or
// dangling) that leads out of folder. Throws DataError naming the name and the folder.
// Text from outside as a message shows it: control characters (NUL included) as \xNN, and cut
// with "..." after `maxShown` characters.
std::string PrintableText(std::string_view text, size_t maxShown = std::numeric_limits<size_t>::max());

std::filesystem::path ResolveInside(const std::filesystem::path& folder, std::string_view name);

}  // namespace engine
