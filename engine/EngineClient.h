#pragma once

#include <QStringList>

// The short-lived modes: each reaches the running engine through its local socket.
namespace EngineClient {

// "subscribe --json": copies the engine's event stream to stdout until the engine goes.
int subscribe(const QStringList& options);
// "query active --json": prints the engine's current state as one JSON object.
int query(const QStringList& options);
// "send-cmd <words>": hands the words to the engine and waits for its answer.
int sendCommand(const QStringList& words);

} // namespace EngineClient
