// The rules that forbid a combination of values are kept twice: by the pane, which disables a
// control while the values that forbid its other value hold, and by the PPD, as constraints.
// Every state of the options the rules name that the PPD allows is opened in the print panel,
// each value announced as a person's change announces it, and the two are held to each other
// both ways: a control is disabled exactly when a rule forbids its option's other value.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "printsystem/PpdWriter.h"

namespace {

using Values = std::map<std::string, std::string>;

// The values each option can take, as the descriptions the PPD is written from give them.
void collectChoices(const host::ControlDescription& d,
                    std::map<std::string, std::vector<std::string>>& out) {
    if (!d.mainKeyword.empty()) {
        std::vector<std::string>& values = out[d.mainKeyword];
        if (d.kind == host::ControlDescription::Kind::CheckBox) {
            values = {d.onValue, d.offValue};
        } else if (d.kind == host::ControlDescription::Kind::PopUp) {
            for (const auto& item : d.items) values.push_back(item.key);
        }
    }
    for (const auto& c : d.children) collectChoices(c, out);
}

bool holds(const host::ConstraintRule& rule, std::size_t count, const Values& state) {
    for (std::size_t i = 0; i < count; ++i) {
        if (state.at(rule[i].first) != rule[i].second) return false;
    }
    return true;
}

TEST(PaneRulesAsConstraints, ThePaneDisablesWhatThePpdForbidsAndNothingElse) {
    const auto& rules = host::constraintRules();
    ASSERT_FALSE(rules.empty());

    std::map<std::string, std::vector<std::string>> choices;
    {
        auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        ASSERT_TRUE(opened.panel) << opened.error;
        host::PpdSourceResult source = host::ppdSourceForPanel(*opened.panel);
        ASSERT_TRUE(source.ok()) << source.error;
        for (const auto& d : source.source.controls) collectChoices(d, choices);
        for (const auto& d : source.source.hostControls) collectChoices(d, choices);
    }
    // The options the rules name, each with every value it can take.
    std::vector<std::string> keywords;
    for (const auto& rule : rules) {
        ASSERT_GE(rule.size(), 2u);
        for (const auto& [keyword, value] : rule) {
            const auto& values = choices[keyword];
            ASSERT_NE(std::find(values.begin(), values.end(), value), values.end())
                << keyword << " has no value " << value;
            if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end())
                keywords.push_back(keyword);
        }
    }

    std::size_t states = 0;
    Values state;
    std::vector<std::size_t> at(keywords.size(), 0);
    for (bool more = true; more;) {
        for (std::size_t k = 0; k < keywords.size(); ++k)
            state[keywords[k]] = choices[keywords[k]][at[k]];
        // The next state, counting through every value of every option.
        more = false;
        for (std::size_t k = 0; k < keywords.size() && !more; ++k) {
            if (++at[k] < choices[keywords[k]].size()) {
                more = true;
            } else {
                at[k] = 0;
            }
        }
        // A state the PPD forbids is none the panel is to start in.
        if (std::any_of(rules.begin(), rules.end(),
                        [&](const auto& r) { return holds(r, r.size(), state); }))
            continue;
        ++states;

        auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress(), state);
        ASSERT_TRUE(opened.panel) << opened.error;
        opened.panel->paneView();
        // Each value announced, as its control announces it when a person sets it: the pane
        // weighs some of its rules only then.
        for (const std::string& keyword : keywords) {
            kit::NSNotificationCenter::defaultCenter().postNotificationName(keyword, nullptr);
        }
        std::string described;
        for (const auto& [k, v] : state) described += k + "=" + v + " ";
        SCOPED_TRACE(described);

        // What the rules forbid now: the last option of each rule whose other values hold.
        std::set<std::string> forbidden;
        for (const auto& rule : rules) {
            if (holds(rule, rule.size() - 1, state)) forbidden.insert(rule.back().first);
        }
        // Every option of the panel, not only those the rules name: a control the pane
        // disables by a rule the PPD lacks fails here.
        for (const auto& [keyword, values] : choices) {
            const auto* control = opened.panel->controlForKeyword(keyword);
            if (control == nullptr) continue;
            EXPECT_EQ(!control->isEnabled(), forbidden.count(keyword) == 1) << keyword;
        }
        for (const std::string& keyword : keywords)
            EXPECT_NE(opened.panel->controlForKeyword(keyword), nullptr) << keyword;
    }
    EXPECT_GT(states, 0u);
}

}  // namespace
