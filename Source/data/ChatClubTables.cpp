#include "data/ChatClubTables.h"

#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;

bool LoadChatCmd(const std::string& path, std::vector<SChatCmd>& out) {
  out.clear();
  return yb::ForEachXmlEntry(path, "ChatCmd", "Data", [&](const BREL_CXmlElem& e) {
    SChatCmd c;
    c.cmd_id = TextToInt(e["cmd_id"]);
    std::string rest = e["cmd_msg"];
    for (size_t sep; (sep = rest.find(';')) != std::string::npos;) {
      c.texts.emplace_back(rest.substr(0, sep));
      rest.erase(0, sep + 1);
    }
    c.texts.emplace_back(rest);
    out.push_back(std::move(c));
  });
}

bool LoadCreateClubData(const std::string& path, std::map<int32_t, std::vector<int32_t>>& out) {
  out.clear();
  return yb::ForEachXmlEntry(path, "CreateClubData", "Data", [&](const BREL_CXmlElem& e) {
    const std::string data = e["data"];
    std::vector<int32_t> values;
    size_t pos = 0;
    while (pos < data.size()) {
      size_t end = data.find_first_of("/;\n", pos);
      if (end == std::string::npos) end = data.size();
      if (end > pos) values.push_back(TextToInt(std::string_view(data).substr(pos, end - pos)));
      pos = end + 1;
    }
    out[TextToInt(e["type"])] = std::move(values);
  });
}
