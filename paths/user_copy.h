#pragma once
/// The per-user copy of the shipped resources in the packaged layout: installing it on the
/// first run, upgrading it (old copy moved to a backup folder) when a newer version ships.

#include <filesystem>
#include <string>

namespace vandrel
{

/// A version file's text in the system's default encoding, white space trimmed.
std::string read_version(const std::filesystem::path& file);

/// Versions compare as strings, code point by code point: 1.10 sorts before 1.9.
bool version_before(const std::string& user, const std::string& current);

/// Makes the copy at user_data_folder current with the shipped resources: a first run copies
/// them, an older copy is moved aside to "Vandrel_Datas_backup_<version>" (or _2, _3, ...
/// when taken) and copied anew. Logs each step; throws std::exception on failure.
void install_or_upgrade(const std::filesystem::path& shipped,
                        const std::filesystem::path& user_data_folder);

} // namespace vandrel
