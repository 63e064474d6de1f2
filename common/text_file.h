#pragma once
/// Reading and writing the program's own text files. Every write goes through a temporary
/// file in the same folder and a rename, so a failed write never leaves half a file behind.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vandrel
{

class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The bytes of a file, at most max_bytes of them; throws FileError.
std::string read_file(const std::filesystem::path& path,
                      std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

/// The bytes of whatever path opens, read to its end: a regular file, a FIFO, a pipe or a
/// terminal ("-" for standard input); at most max_bytes + 1 of them, so that a caller can
/// tell a longer input; throws FileError.
std::string read_stream(const std::filesystem::path& path, std::size_t max_bytes);

/// Replaces path with bytes atomically (temporary file, flush to disk, rename), keeping the
/// old file's permissions; throws FileError and leaves any old file whole. A symbolic link
/// is followed and the file it ends at replaced; a FIFO, a character device or standard
/// output named as a path (/dev/stdout) is written into as it is; a folder or any other
/// kind of file is refused.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

/// Throws FileError when write_file_atomic could not write path, before any work: a folder
/// or another kind of file, a missing folder, one the user may not write into.
void check_writable(const std::filesystem::path& path);

/// Writes text as UTF-8 without a byte-order mark, line feeds as the platform's line end,
/// through write_file_atomic; throws FileError.
void write_text_file(const std::filesystem::path& path, const std::string& text);

/// write_text_file; false when the file could not be written.
bool save_text_file(const std::filesystem::path& path, const std::string& text);

/// Removes the temporary files that an interrupted write of path left beside it
/// (".<name>.XXXXXX"); the number removed.
int remove_leftover_temporaries(const std::filesystem::path& path);

/// On SIGINT, SIGTERM or SIGHUP: the temporary file being written is removed and the
/// process exits with 128 + the signal's number.
void remove_temporary_on_interrupt();

/// Text with each line feed turned into the platform's line end.
std::string to_platform_line_ends(std::string_view text);

} // namespace vandrel
