/*
 * Fetches a batch of videos into one folder, one file each, counts each outcome in a BatchSummary
 * and reports it through the caller's event. For each item it checks the link and derives the file
 * name. It keeps an existing file unless forced, and takes a Claim lock so that runs sharing the
 * folder skip each other's videos. The fetches are then spaced by the interval, and each result is
 * rendered by the caller and written. A FileError or a Blocked failure ends the batch; other
 * failures are counted and the batch moves on. list_items parses a list, and prepare_folder checks
 * the folder before any request.
 */
#include "actions/subtitle_batch.h"

#include "actions/failure_report.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "common/utf8.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vandrel
{
namespace
{
// Lowercases the first ASCII letter of strerror's message so it reads well after a colon:
// "Permission denied" becomes "permission denied".
std::string reason_of(int err)
{
    std::string reason = std::strerror(err);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = char(reason[0] - 'A' + 'a');
    return reason;
}

/// An exclusive lock on ".<name>.claim" beside the file while its video is fetched: another
/// run skips the video. The kernel drops the lock of a run that dies.
class Claim
{
public:
    // For example, "out/abc.srt" is claimed through "out/.abc.srt.claim".
    explicit Claim(const std::filesystem::path& file)
        : path_(file.parent_path() / ("." + file.filename().string() + ".claim"))
    {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes the lock attempt fail at once instead of waiting. On an open failure or a
        // lock held elsewhere, fd_ is -1 and the claim is not held.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(fd_);
            fd_ = -1;
        }
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    // Only a holder removes the claim file. It unlinks the file while still holding the lock, then
    // closes, which releases the lock.
    ~Claim()
    {
        if (fd_ < 0)
            return;
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};
} // namespace

std::vector<std::string> list_items(std::string_view text)
{
    // Drops a leading UTF-8 byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A last line without a newline ends at size, which puts start past the end and stops the
        // loop.
        start = end + 1;
        // A comment after a link starts at a blank and "#": a link's own "#" has none.
        for (std::size_t at = line.find('#'); at != std::string_view::npos;
             at = line.find('#', at + 1))
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')
            {
                line = line.substr(0, at);
                break;
            }
        // After trimming, a blank or comment-only line is empty and is dropped.
        const std::string_view item = utf8::trim(line);
        if (!item.empty())
            items.emplace_back(item);
    }
    return items;
}

std::string BatchSummary::line() const
{
    // For example, 2 saved, 1 kept, 0 failed of 3 gives "2 saved, 1 kept, 0 failed of 3"; the
    // claimed part appears only when it is nonzero.
    std::string out = std::to_string(saved) + " saved, " + std::to_string(kept) + " kept, " +
                      std::to_string(failed) + " failed";
    if (claimed)
        out += ", " + std::to_string(claimed) + " fetched by another run";
    out += " of " + std::to_string(total);
    if (!refused_id.empty())
        out += ", refused at " + refused_id;
    return out;
}

void prepare_folder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw InputError(InputFailure::Output,
                         "cannot write " + folder.string() + ": " + reason_of(ec.value()));
    if (!std::filesystem::is_directory(folder, ec))
        throw InputError(InputFailure::Output,
                         "cannot write " + folder.string() + ": not a folder");
    // Files can be created inside only with both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw InputError(InputFailure::Output,
                         "cannot write " + folder.string() + ": " + reason_of(errno));
}

BatchSummary run_batch(const SubtitleFetch& action, const std::vector<std::string>& items,
                       const BatchOptions& options, const BatchRender& render,
                       const BatchEvent& event)
{
    BatchSummary summary;
    summary.total = static_cast<int>(items.size());
    // The interval in seconds becomes a clock duration; 15 becomes 15 s.
    const auto spacing = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.interval_s));
    std::optional<std::chrono::steady_clock::time_point> last_start;
    // Counts a failure, keeps the class of the first one and reports the line as a failure.
    const auto failed = [&](int n, FailureClass c, const std::string& line)
    {
        ++summary.failed;
        if (!summary.first_failure)
            summary.first_failure = c;
        event(n, summary.total, line, true);
    };
    for (int n = 1; n <= summary.total; ++n)
    {
        const std::string& link = items[static_cast<std::size_t>(n - 1)];
        std::string id;
        try
        {
            id = SubtitleFetch::check_link(link);
        }
        catch (const InputError& e)
        {
            // The line names the kind, the link and the program's text: "bad-link: <link>:
            // <text>".
            failed(n, FailureClass::BadInput,
                   std::string(failure_name(e.kind())) + ": " + link + ": " + texts::kBadLink);
            continue;
        }
        // With id "abc", translate_to "fr" and extension "srt" the name is "abc.fr.srt"; with no
        // translation it is "abc.srt".
        const std::string lang =
            options.fetch.translate_to.empty() ? "" : "." + options.fetch.translate_to;
        const std::string name = id + lang + "." + options.extension;
        const std::filesystem::path file = options.folder / std::filesystem::u8path(name);
        std::error_code ec;
        // exists gives false on an error, so a file that cannot be looked at is fetched.
        if (!options.force && std::filesystem::exists(file, ec))
        {
            ++summary.kept;
            event(n, summary.total, id + ": kept " + name + " (it exists)", false);
            continue;
        }
        // Held for the rest of this iteration, including the write, and dropped when the loop
        // moves on.
        const Claim claim(file);
        if (!claim.held())
        {
            ++summary.claimed;
            event(n, summary.total, id + ": skipped, another run is fetching it", false);
            continue;
        }
        // The other run may have finished it between the look and the claim.
        if (!options.force && std::filesystem::exists(file, ec))
        {
            ++summary.kept;
            event(n, summary.total, id + ": kept " + name + " (it exists)", false);
            continue;
        }
        remove_leftover_temporaries(file);
        // The spacing counts from the start of the previous fetch. The first fetch does not wait.
        // Kept, claimed and bad items set no start, so they cost no wait. A previous fetch that
        // took longer than the interval leaves nothing to wait for.
        if (last_start)
            std::this_thread::sleep_until(*last_start + spacing);
        last_start = std::chrono::steady_clock::now();
        try
        {
            const FetchedSubtitles got = action.fetch(id, options.fetch);
            if (got.account_failure)
                event(n, summary.total, id + ": " + account_warning(*got.account_failure), true);
            write_text_file(file, render(got));
            ++summary.saved;
            event(n, summary.total, id + ": saved " + name, false);
        }
        catch (const FileError&)
        {
            throw; // the folder itself fails: no later file would fare better
        }
        catch (const std::exception& e)
        {
            const FailureReport r = report(e);
            // A block is not counted as failed. With total 10 and n 4, remaining is 6, and the
            // summary is returned at once.
            if (r.failure_class == FailureClass::Blocked)
            {
                event(n, summary.total, r.line, true);
                summary.refused_id = id;
                summary.remaining = summary.total - n;
                if (!summary.first_failure)
                    summary.first_failure = FailureClass::Blocked;
                return summary;
            }
            // Any other class, such as Offline, is counted and the batch goes on with the next
            // item.
            failed(n, r.failure_class, id + ": " + r.line);
        }
    }
    return summary;
}

} // namespace vandrel
