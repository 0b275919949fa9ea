#pragma once

// The commands of the session scripts, one function each; sessions/<Name>Command.cpp holds
// the command <name>. CommandTable.cpp puts them in the table.

#include <string>

#include "sessions/ScriptReader.h"

namespace host {

class SessionContext;

void playPane(SessionContext& session, const ScriptLine& line);
void playTab(SessionContext& session, const ScriptLine& line);
void playSet(SessionContext& session, const ScriptLine& line);
void playPick(SessionContext& session, const ScriptLine& line);
void playClickPress(SessionContext& session, const ScriptLine& line);
void playType(SessionContext& session, const ScriptLine& line);
void playStep(SessionContext& session, const ScriptLine& line);
std::string checkStep(const ScriptLine& line);
void playSelect(SessionContext& session, const ScriptLine& line);
void playAlert(SessionContext& session, const ScriptLine& line);
void playOkCancel(SessionContext& session, const ScriptLine& line);
void playShow(SessionContext& session, const ScriptLine& line);
void playExpect(SessionContext& session, const ScriptLine& line);
void playDialog(SessionContext& session, const ScriptLine& line);

}  // namespace host
