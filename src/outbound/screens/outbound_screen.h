#pragma once
// The outbound list screen: every outbound file as one line, a command window under it,
// and the dialogues through which its commands talk to the user.
#include <string>
#include <vector>

#include "dialog/message_prompt.h"
#include "outbound/model/outbound.h"
#include "kit/menu.h"

namespace zant {

class ConfigFile;

// The outbound list of the configuration's Hold directory, until the user leaves it with
// Q or Esc.
void outbound_screen(const ConfigFile& cfg);

// message_prompt of the failure text of an operation (size 1).
void show_outbound_error(const char* operation, int error);

// The "[ flavor ]" menu: 0 Normal, 1 Crash, 2 Direct, 3 Hold; -1 when Esc cancels the
// command. F1 shows the "flavor" help topic.
int choose_flavour();

// Reads the outbound into table and loads its lines into the list menu, deleting the lines
// left over from a longer previous list; returns the new count. fault (if given) gets why
// the outbound could not be listed ("" when it could).
int build_outbound_list(const OutboundSettings& settings, int previous_count, Menu* menu,
                        std::vector<OutboundEntry>* table, std::string* fault = nullptr);

// Shows a flow or request file's lines in a window over the list until a key is pressed;
// any other kind of file gets a message instead.
void view_flow_file(const std::string& prefix, const OutboundEntry& entry);

}  // namespace zant
