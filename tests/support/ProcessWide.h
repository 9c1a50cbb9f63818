#pragma once
// A fresh process for a test: every process-wide value of the engine and the game back at its first value
// (eng::ProcessState), with the settings tests run under: no browser is started and no settings file is
// read or written. The random generator is left alone: each fixture seeds its own.
namespace testsupport {

void ResetProcessWide();

}  // namespace testsupport
