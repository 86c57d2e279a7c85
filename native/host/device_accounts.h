// Accounts kept on this computer when no server sign-in is configured: the
// account gateway's own code runs inside the program on a SQLite file in the
// learner's data folder, and the page reaches it only through the host bridge
// (never an open port). Next to the gateway's actions stand the two that only
// make sense on one computer: listing its profiles and creating one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "voxwell/core/commands.h"

namespace voxwell::host {

class DeviceAccounts;

// The data folder of this build: $XDG_DATA_HOME/<identifier>, else
// ~/.local/share/<identifier> (where the desktop window keeps its web data).
std::optional<std::filesystem::path> device_data_folder(std::string_view identifier);

// Opens (creating when new) device-accounts.sqlite and device-profiles.json in `folder`.
std::shared_ptr<DeviceAccounts> open_device_accounts(const std::filesystem::path& folder);

// The body of the device_account command: {body: the JSON text the page would
// POST to a gateway, token: its bearer token or ""} → {status, body}.
core::CommandOutcome answer_device_account(DeviceAccounts& accounts, std::string_view arguments_json);

// Reads the runtime configuration as start-up settles on it, logs what it
// enables, and, when that is profiles on this device, opens them and sets the
// device_account hook. A data folder that cannot be opened is logged and
// leaves the hook unset.
void add_device_accounts(core::CommandHooks& hooks, const std::optional<std::filesystem::path>& resource_directory);

}  // namespace voxwell::host
