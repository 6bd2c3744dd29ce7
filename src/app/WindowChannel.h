#pragma once
// Connects the main window to the per-user local channel: a second start wakes the running
// window, and other programs hand it a picture to open.
#include "capture/SnapMode.h"

#include <QString>

#include <memory>
#include <optional>

class TfrmZorozOvarav;
class TInstanceServer;

// Listens on the product's channel and records this process in the shared row. Returns
// null when the channel could not be opened (the window works on without it).
std::unique_ptr<TInstanceServer> StartInstanceChannel(TfrmZorozOvarav& window);

// The capture of a command-line verb ("rect", "menu", "active", "full", "window").
std::optional<TSnapMode> SnapModeOfVerb(const QString& verb);
