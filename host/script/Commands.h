#pragma once

// The commands of the session scripts, one function each; host/script/<Name>Command.cpp holds
// the command <name>. CommandTable.cpp puts them in the table.

#include <string>

#include "host/script/ScriptReader.h"

namespace host {

class ScriptSession;

void playPane(ScriptSession& session, const ScriptLine& line);
void playTab(ScriptSession& session, const ScriptLine& line);
void playSet(ScriptSession& session, const ScriptLine& line);
void playPick(ScriptSession& session, const ScriptLine& line);
void playClickPress(ScriptSession& session, const ScriptLine& line);
void playType(ScriptSession& session, const ScriptLine& line);
void playStep(ScriptSession& session, const ScriptLine& line);
std::string checkStep(const ScriptLine& line);
void playSelect(ScriptSession& session, const ScriptLine& line);
void playAlert(ScriptSession& session, const ScriptLine& line);
void playOkCancel(ScriptSession& session, const ScriptLine& line);
void playShow(ScriptSession& session, const ScriptLine& line);
void playExpect(ScriptSession& session, const ScriptLine& line);
void playDialog(ScriptSession& session, const ScriptLine& line);

}  // namespace host
