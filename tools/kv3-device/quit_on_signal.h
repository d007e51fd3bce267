#pragma once

// Makes SIGINT and SIGTERM end the event loop, so the device exits with status 0.
// Call once, after the application object exists.
void QuitOnSignal();
