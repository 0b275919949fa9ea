/*
 * Turns nib XML into a tree of kit objects and wires them to one another and to an owner. The free
 * functions at the end find or read the text and hand it to a NibLoaderImpl, whose run() parses,
 * builds, connects and then awakens. Building creates objects through the class registry and only
 * writes down ids, outlets, actions and references, since a name may refer to an object further
 * down the text; connecting looks them up once the whole tree stands. Errors are thrown as
 * LoadFailure and come back as a failed result.
 */
#include "kit/appkit/NibLoader.h"

#include "kit/appkit/NSImage.h"

#include <map>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "kit/appkit/AppKit.h"
#include "kit/appkit/KindCast.h"
#include "kit/appkit/NibValues.h"
#include "kit/appkit/NumberText.h"
#include "kit/foundation/FileContents.h"

namespace kit {

namespace {

// Objects nested deeper than this are damage: no window comes close, and it keeps the
// loader's recursion (and the views' teardown) bounded, as the property-list reader's is.
constexpr int kMaxNesting = 256;
// Nib files larger than this are not nibs we are meant to read.
constexpr std::size_t kMaxNibSize = std::size_t{16} * 1024 * 1024;

// Raised inside the loader; the load turns it into the result's error.
struct LoadFailure {
    std::string message;
};

// What an attribute of an object is to the loader: a connection (read by name, the first of
// each name counting), a property set after the rest and after the children, or a property.
enum class Attribute {
    // The order matters: the kinds before LateProperty serve as indexes into build()'s array of
    // connections, so a new connection kind goes above LateProperty.
    Class,
    Id,
    Outlet,
    Action,
    Target,
    DataSource,
    Delegate,
    InitialFirstResponder,
    LateProperty,
    Property
};
// Class is 0 and InitialFirstResponder 7, so LateProperty's own value, 8, is the number of
// connection kinds.
constexpr std::size_t kConnectionCount = static_cast<std::size_t>(Attribute::LateProperty);

// Told apart by length first: every attribute of every object of a nib is asked about.
Attribute attributeOf(std::string_view name) {
    // A name has to stand under the case of its exact length: "target" is compared with the three
    // names of six letters and no others. One put under the wrong length would fall through to
    // Property.
    switch (name.size()) {
        case 2:
            if (name == "id") return Attribute::Id;
            break;
        case 5:
            if (name == "class") return Attribute::Class;
            // Properties that read other properties' results (a value within a range, an index
            // among items) are set late.
            if (name == "state") return Attribute::LateProperty;
            break;
        case 6:
            if (name == "outlet") return Attribute::Outlet;
            if (name == "action") return Attribute::Action;
            if (name == "target") return Attribute::Target;
            break;
        case 8:
            if (name == "delegate") return Attribute::Delegate;
            break;
        case 10:
            if (name == "dataSource") return Attribute::DataSource;
            break;
        case 11:
            if (name == "stringValue" || name == "doubleValue") return Attribute::LateProperty;
            break;
        case 13:
            if (name == "selectedIndex") return Attribute::LateProperty;
            break;
        case 21:
            if (name == "initialFirstResponder") return Attribute::InitialFirstResponder;
            break;
        default: break;
    }
    return Attribute::Property;
}

}  // namespace

// Seen by no other library: its calls to itself are direct, not through the library's table of
// exported functions, each of which is looked up by name on its first call in a process.
class [[gnu::visibility("hidden")]] NibLoaderImpl {
  public:
    // The caller's text, which outlives the load.
    NibLoaderImpl(const std::string& text, std::string fileName, NSObject* owner)
        : _text(text), _fileName(std::move(fileName)), _owner(owner) {}
    // A text of the loader's own (a file's), let go as soon as the objects are made.
    NibLoaderImpl(std::string && text, std::string fileName, NSObject * owner)
        : _ownText(std::move(text)),
          _text(_ownText),
          _fileName(std::move(fileName)),
          _owner(owner) {}

    // Catches LoadFailure alone; other exceptions pass to the caller. On failure the half-filled
    // result goes out of scope here and takes its objects with it, and nothing is awakened.
    NibLoadResult run() {
        NibLoadResult result;
        try {
            load(result);
        } catch (const LoadFailure& failure) {
            return NibLoadResult::failure(failure.message);
        }
        // The document, the file's text and the tables of names are gone before the objects
        // awake: what an awakeFromNib does (loading a dialog's nib of its own) then reuses
        // their room instead of growing the heap beside them.
        _ownText = std::string();
        // The nodes and names in these tables point into the document, which is local to load()
        // and already destroyed, so nothing may read them from here on. _created stays, because
        // awaken() walks it.
        _ids = {};
        _ownerOutlets = {};
        _actions = {};
        _references = {};
        awaken();
        return result;
    }

  private:
    // Names are views into the document, which lives for the whole load.
    struct OwnerOutlet {
        // Kept for error messages: fail() gets the line and the description from it.
        pugi::xml_node node;
        std::string_view name;
        NSObject* value;
    };
    // An action as written in the nib. The target stays a reference by name until connect(), when
    // the ids of the whole nib are known.
    struct Action {
        pugi::xml_node node;
        NSControl* control;
        std::string_view name;
        std::string_view target;
    };
    // A dataSource, delegate or initialFirstResponder attribute, recorded without asking whether
    // the object has such a property; connect() decides that.
    struct Reference {
        pugi::xml_node node;
        NSObject* object;
        std::string_view property;
        std::string_view target;
    };

    std::size_t lineOf(const pugi::xml_node& node) const {
        std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0 || static_cast<std::size_t>(offset) > _text.size()) return 0;
        std::size_t line = 1;
        for (std::ptrdiff_t i = 0; i < offset; ++i) {
            if (_text[static_cast<std::size_t>(i)] == '\n') ++line;
        }
        return line;
    }

    // Builds a short form of the element for messages from the attributes that help to find it, in
    // the order of this list and not of the nib. Absent ones are left out.
    std::string describe(const pugi::xml_node& node) const {
        std::string d = "<" + std::string(node.name());
        for (const char* key : {"class", "id", "outlet", "name", "identifier", "label", "title"}) {
            if (pugi::xml_attribute a = node.attribute(key)) {
                d += " " + std::string(key) + "=\"" + a.value() + "\"";
            }
        }
        return d + ">";
    }

    // Gives up the load from any depth of the recursion. The message reads as file name, line,
    // element and reason, beginning for example with "Main.nib:12: ".
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& message) const {
        std::string where = _fileName;
        if (std::size_t line = lineOf(node)) where += ":" + std::to_string(line);
        throw LoadFailure{where + ": " + describe(node) + ": " + message};
    }

    // The element children of a node, walked in place (comments and text are no objects).
    static pugi::xml_node elementFrom(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element) node = node.next_sibling();
        return node;
    }
    static pugi::xml_node firstElement(const pugi::xml_node& node) {
        return elementFrom(node.first_child());
    }
    static pugi::xml_node nextElement(const pugi::xml_node& node) {
        return elementFrom(node.next_sibling());
    }
    // Lets a range-for walk the element children. It holds just a node handle, so the document has
    // to outlive it.
    class Elements {
      public:
        class iterator {
          public:
            explicit iterator(pugi::xml_node node) : _node(node) {}
            pugi::xml_node operator*() const { return _node; }
            iterator& operator++() {
                _node = nextElement(_node);
                return *this;
            }
            bool operator!=(const iterator& other) const { return _node != other._node; }

          private:
            pugi::xml_node _node;
        };
        explicit Elements(const pugi::xml_node& parent) : _first(firstElement(parent)) {}
        iterator begin() const { return iterator(_first); }
        // The null node, which is also what nextElement() gives after the last element, so the
        // loop ends there; a parent without elements starts at it.
        iterator end() const { return iterator(pugi::xml_node()); }

      private:
        pugi::xml_node _first;
    };
    static Elements elements(const pugi::xml_node& node) { return Elements(node); }

    void load(NibLoadResult & result) {
        pugi::xml_document doc;
        // load_buffer() parses a copy of its own, so the views taken from nodes point into doc and
        // not into _text.
        pugi::xml_parse_result parsed = doc.load_buffer(_text.data(), _text.size());
        if (!parsed) {
            // There is no node to hand to lineOf(), so the line is counted up to the parser's
            // error offset, with the text's size as a second bound.
            std::size_t line = 1;
            for (std::ptrdiff_t i = 0;
                 i < parsed.offset && static_cast<std::size_t>(i) < _text.size(); ++i) {
                if (_text[static_cast<std::size_t>(i)] == '\n') ++line;
            }
            throw LoadFailure{_fileName + ":" + std::to_string(line) + ": damaged XML (" +
                              parsed.description() + ")"};
        }
        pugi::xml_node root = doc.document_element();
        // A missing root has an empty name and ends up here too; fail() needs a node to describe,
        // hence the separate throw for that case.
        if (std::string(root.name()) != "nib") {
            if (root) fail(root, "the root element is not <nib>");
            throw LoadFailure{_fileName + ": no <nib> element"};
        }
        // Put aside until all objects are built, as "to" may name an id that comes later in the
        // file.
        std::vector<pugi::xml_node> extraOutlets;
        for (const pugi::xml_node child : elements(root)) {
            std::string name = child.name();
            if (name == "object") {
                result._objects.push_back(build(child));
            } else if (name == "outlet") {
                extraOutlets.push_back(child);
            } else {
                fail(child, "unknown element");
            }
        }
        for (const pugi::xml_node& node : extraOutlets) {
            for (pugi::xml_attribute a : node.attributes()) {
                std::string key = a.name();
                if (key != "name" && key != "to") fail(node, "unknown attribute \"" + key + "\"");
            }
            std::string_view name = node.attribute("name").value();
            if (name.empty()) fail(node, "the outlet has no name");
            // A missing "to" gives an empty reference. build() refuses empty ids, so resolve()
            // reports it as unknown. These entries follow those from the objects' own outlet
            // attributes, and connect() sets outlets in this order, so for a name given twice the
            // later value stays.
            _ownerOutlets.push_back(
                OwnerOutlet{node, name, resolve(node, node.attribute("to").value())});
        }
        connect(result);
        // A window is no view and so is never placed inside another object: only the top-level
        // objects need to be asked.
        for (const std::unique_ptr<NSObject>& object : result._objects) {
            // A window without an identifier takes the nib's name, "Main" for "Main.nib". This
            // runs after the properties are set, so an identifier written in the nib is kept.
            if (auto* w = kindCast<NSWindow>(object.get());
                w != nullptr && w->identifier().empty()) {
                w->setIdentifier(nibNameOfFile(_fileName));
            }
        }
    }

    void awaken() {
        // Creation order puts a parent before its children, and the owner comes last, when the
        // nib's objects have had their turn. The pointers are raw, so the objects must stay alive
        // until the loop is over.
        for (NSObject* object : _created) {
            if (auto* a = kindCast<NibAwaking>(object)) a->awakeFromNib();
        }
        if (auto* a = kindCast<NibAwaking>(_owner)) a->awakeFromNib();
    }

    // Finds the object behind a reference, or fails at the node that made it; the result is never
    // null. "owner" is a reserved word here, which is why build() refuses it as an id.
    NSObject* resolve(const pugi::xml_node& node, std::string_view ref) const {
        if (ref == "owner") {
            if (_owner == nullptr) fail(node, "refers to the owner, but the nib has none");
            return _owner;
        }
        auto it = _ids.find(ref);
        if (it == _ids.end()) fail(node, "unknown reference \"" + std::string(ref) + "\"");
        return it->second;
    }

    // A property attribute of an object, its name measured once. Plain data, so that the
    // room for an object's properties is not filled in before they are known.
    struct Property {
        // Points into the document, as does the attribute below; neither is owned.
        const char* name;
        std::size_t nameSize;
        // The raw handle behind pugi::xml_attribute, which has a constructor that would run for
        // all the slots of the array in Properties. setProperty() wraps it again to read the
        // value.
        pugi::xml_attribute_struct* attribute;
        bool late;
    };
    // An object's properties in the order written: held in place, as no object comes close to
    // the room, with the rest (should one) in a list of their own.
    class Properties {
      public:
        // The first 16 go in place and the rest into the vector: of 18 properties, two land in
        // _more. Since the array is full before the vector is used, walking one and then the other
        // keeps the written order.
        void add(const Property& p) {
            if (_count < kInPlace)
                _inPlace[_count++] = p;
            else
                _more.push_back(p);
        }
        // Calls f for the properties whose late flag equals the argument, so two calls, one with
        // false and one with true, visit each property once.
        template <class F>
        void forEach(bool late, F f) const {
            for (std::size_t i = 0; i < _count; ++i)
                if (_inPlace[i].late == late) f(_inPlace[i]);
            for (const Property& p : _more)
                if (p.late == late) f(p);
        }

      private:
        static constexpr std::size_t kInPlace = 16;
        // Left uninitialised; only the first _count slots may be read.
        Property _inPlace[kInPlace];
        std::size_t _count = 0;
        std::vector<Property> _more;
    };

    // Hands the text of the value to the class registry, which finds the property and converts the
    // value. Its refusals and its standard exceptions become failures that name the element, so
    // the user sees where the bad attribute stands.
    void setProperty(const pugi::xml_node& node, NSObject& object, const Property& p) {
        const std::string_view name(p.name, p.nameSize);
        const std::string_view value = pugi::xml_attribute(p.attribute).value();
        NibClassRegistry::PropertyResult r;
        try {
            r = NibClassRegistry::shared().setProperty(object, name, value);
        } catch (const std::exception& e) {
            fail(node, "property \"" + std::string(name) + "\": " + e.what());
        }
        if (r == NibClassRegistry::PropertyResult::NotApplicable) {
            fail(node, "unknown property \"" + std::string(name) + "\"");
        }
        if (r == NibClassRegistry::PropertyResult::BadValue) {
            fail(node, "bad value \"" + std::string(value) + "\" for property \"" +
                           std::string(name) + "\"");
        }
    }

    // Counts the objects being built around the current one.
    class Nesting {
      public:
        // Tied to scope so that the count goes down again when fail() throws out of a build. A
        // copy would lower it twice, hence the deleted copy operations.
        explicit Nesting(int& depth) : _depth(++depth) {}
        ~Nesting() { --_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        int& _depth;
    };

    // Makes one object with everything inside it. The order is fixed: create, record the
    // connections, set plain properties, build the children, set late properties. The caller gets
    // ownership, while _ids, _created and the connection tables keep raw pointers to the object.
    std::unique_ptr<NSObject> build(const pugi::xml_node& node) {
        // A top-level object is at depth 1, so 256 levels are accepted and the 257th fails.
        const Nesting nesting(_depth);
        if (_depth > kMaxNesting)
            fail(node, "objects nested deeper than " + std::to_string(kMaxNesting));
        // One walk tells the attributes apart; the first of each connection's name counts, and
        // the properties are kept in their order with their names measured.
        pugi::xml_attribute_struct* connection[kConnectionCount] = {};
        Properties properties;
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            const Attribute kind = attributeOf(name);
            if (kind == Attribute::Property || kind == Attribute::LateProperty) {
                properties.add(Property{name.data(), name.size(), a.internal_object(),
                                        kind == Attribute::LateProperty});
            } else {
                pugi::xml_attribute_struct*& first = connection[static_cast<std::size_t>(kind)];
                // A repeated attribute is ignored here, whereas repeated properties are all added
                // and set in turn.
                if (first == nullptr) first = a.internal_object();
            }
        }
        // An absent connection yields a null attribute, which tests false and has an empty value.
        // The class check below therefore covers both a missing and an empty class.
        auto attribute = [&connection](Attribute kind) {
            return pugi::xml_attribute(connection[static_cast<std::size_t>(kind)]);
        };

        const std::string_view className = attribute(Attribute::Class).value();
        if (className.empty()) fail(node, "the object has no class");
        std::unique_ptr<NSObject> object = NibClassRegistry::shared().create(className);
        if (!object) fail(node, "unknown class \"" + std::string(className) + "\"");
        // Entered before the children are built, which gives awaken() its order of parent first.
        _created.push_back(object.get());

        if (pugi::xml_attribute id = attribute(Attribute::Id)) {
            const std::string_view key = id.value();
            if (key.empty() || key == "owner") fail(node, "bad id \"" + std::string(key) + "\"");
            // The map makes a string of its own from the key. emplace() leaves an existing entry
            // alone and reports false, which is how a duplicate id is noticed.
            if (!_ids.emplace(key, object.get()).second)
                fail(node, "the id \"" + std::string(key) + "\" is used twice");
        }
        if (pugi::xml_attribute outlet = attribute(Attribute::Outlet)) {
            _ownerOutlets.push_back(OwnerOutlet{node, outlet.value(), object.get()});
        }
        if (pugi::xml_attribute action = attribute(Attribute::Action)) {
            auto* control = kindCast<NSControl>(object.get());
            if (control == nullptr) fail(node, "an action on an object that is no control");
            pugi::xml_attribute target = attribute(Attribute::Target);
            // Without a target the action goes to the owner, by the same reserved word a nib could
            // write itself.
            _actions.push_back(
                Action{node, control, action.value(), target ? target.value() : "owner"});
        } else if (attribute(Attribute::Target)) {
            fail(node, "a target without an action");
        }
        for (const auto& [kind, property] :
             {std::pair{Attribute::DataSource, "dataSource"},
              std::pair{Attribute::Delegate, "delegate"},
              std::pair{Attribute::InitialFirstResponder, "initialFirstResponder"}}) {
            // The test is for presence, not content: an empty value is recorded too and fails
            // later in resolve(), as no object can have an empty id.
            if (pugi::xml_attribute a = attribute(kind)) {
                _references.push_back(Reference{node, object.get(), property, a.value()});
            }
        }

        properties.forEach(false, [&](const Property& p) { setProperty(node, *object, p); });
        // Between the two passes over the properties, so that a late one such as selectedIndex
        // finds the items that the children add.
        buildChildren(node, *object);
        properties.forEach(true, [&](const Property& p) { setProperty(node, *object, p); });
        return object;
    }

    // Builds an object that must be a view. Until the cast has succeeded the first pointer owns
    // it, so a failure here still destroys it.
    std::unique_ptr<NSView> buildView(const pugi::xml_node& node) {
        std::unique_ptr<NSObject> object = build(node);
        auto* view = kindCast<NSView>(object.get());
        if (view == nullptr) fail(node, "is no view and cannot be placed in a view");
        // Owned from here on through `view`, the same object seen as a view.
        static_cast<void>(object.release());
        return std::unique_ptr<NSView>(view);
    }

    // Refuses attributes outside the list, so a misspelt one on an item or a column is an error
    // and is not silently dropped. Objects need no such list, since setProperty() rejects what
    // their class does not know.
    void onlyAttributes(const pugi::xml_node& node, std::initializer_list<const char*> allowed) {
        for (pugi::xml_attribute a : node.attributes()) {
            bool known = false;
            for (const char* name : allowed) known = known || std::string(a.name()) == name;
            if (!known) fail(node, "unknown attribute \"" + std::string(a.name()) + "\"");
        }
    }

    void expectName(const pugi::xml_node& child, const char* name) {
        if (std::string(child.name()) != name) fail(child, "unknown element here");
    }

    // Chooses by the object's class which child elements are allowed and how they are attached.
    // The first match wins, so a special kind of view has to be tested above the NSView branch,
    // which would otherwise take it.
    void buildChildren(const pugi::xml_node& node, NSObject& object) {
        const pugi::xml_node first = firstElement(node);
        // Most objects of a nib are leaves; they need none of the tests of their class below.
        if (!first) return;
        const Elements children = elements(node);
        if (auto* popup = kindCast<NSPopUpButton>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "item");
                onlyAttributes(child, {"title", "tag", "enabled"});
                std::string title = child.attribute("title").value();
                popup->addItemWithTitle(title);
                // Tag and enabled state are set by position, so the item just added is looked up
                // by its title.
                NSInteger index = popup->indexOfItemWithTitle(title);
                if (pugi::xml_attribute tag = child.attribute("tag")) {
                    // An empty result means the text is no valid number; the load fails then, and
                    // no default is used.
                    auto n = detail::parseInteger(tag.value());
                    if (!n)
                        fail(child,
                             "bad value \"" + std::string(tag.value()) + "\" for property \"tag\"");
                    popup->setItemTagAtIndex(*n, index);
                }
                if (pugi::xml_attribute enabled = child.attribute("enabled")) {
                    auto b = detail::parseFlag(enabled.value());
                    if (!b)
                        fail(child, "bad value \"" + std::string(enabled.value()) +
                                        "\" for property \"enabled\"");
                    popup->setItemEnabledAtIndex(*b, index);
                }
            }
        } else if (auto* combo = kindCast<NSComboBox>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "item");
                onlyAttributes(child, {"title"});
                // An item without a title is still added, with an empty string as its value.
                combo->addItemWithObjectValue(
                    ObjectValue(std::string(child.attribute("title").value())));
            }
        } else if (auto* tabView = kindCast<NSTabView>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "tabViewItem");
                onlyAttributes(child, {"label", "identifier"});
                // Tab view items are made directly and not by build(), so they have no id, are not
                // awakened and do not count as a level of nesting. The view inside one does go
                // through build().
                auto item = std::make_unique<NSTabViewItem>(child.attribute("identifier").value());
                item->setLabel(child.attribute("label").value());
                const pugi::xml_node view = firstElement(child);
                // Zero or one view is allowed: the second half of the test looks for another
                // element after the first.
                if (view && nextElement(view)) fail(child, "a tab view item holds one view");
                if (view) {
                    expectName(view, "object");
                    item->setView(buildView(view));
                }
                tabView->addTabViewItem(std::move(item));
            }
        } else if (auto* table = kindCast<NSTableView>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "tableColumn");
                onlyAttributes(child,
                               {"identifier", "title", "width", "minWidth", "editable", "hidden"});
                auto column =
                    std::make_unique<NSTableColumn>(child.attribute("identifier").value());
                column->setTitle(child.attribute("title").value());
                // minWidth is applied before width, whichever is written first. Zero is accepted
                // for both and a negative number refused; an absent attribute leaves the column's
                // own value in place.
                if (pugi::xml_attribute a = child.attribute("minWidth")) {
                    auto d = detail::parseNumber(a.value());
                    if (!d || *d < 0)
                        fail(child, "bad value \"" + std::string(a.value()) +
                                        "\" for property \"minWidth\"");
                    column->setMinWidth(*d);
                }
                if (pugi::xml_attribute a = child.attribute("width")) {
                    auto d = detail::parseNumber(a.value());
                    if (!d || *d < 0)
                        fail(child,
                             "bad value \"" + std::string(a.value()) + "\" for property \"width\"");
                    column->setWidth(*d);
                }
                // Both flags share the parsing and the error text; the name then picks the setter.
                for (const char* flagName : {"editable", "hidden"}) {
                    if (pugi::xml_attribute a = child.attribute(flagName)) {
                        auto b = detail::parseFlag(a.value());
                        if (!b)
                            fail(child, "bad value \"" + std::string(a.value()) +
                                            "\" for property \"" + flagName + "\"");
                        if (std::string(flagName) == "editable")
                            column->setEditable(*b);
                        else
                            column->setHidden(*b);
                    }
                }
                table->addTableColumn(std::move(column));
            }
        } else if (auto* scroll = kindCast<NSScrollView>(&object)) {
            // The early return above guarantees a first element, so a second one is all that has
            // to be ruled out.
            if (nextElement(first)) fail(node, "a scroll view holds one document view");
            expectName(first, "object");
            scroll->setDocumentView(buildView(first));
        } else if (auto* window = kindCast<NSWindow>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "object");
                // The window itself holds no views; its children go into the content view, in the
                // order written.
                window->contentView()->addSubview(buildView(child));
            }
        } else if (auto* view = kindCast<NSView>(&object)) {
            for (const pugi::xml_node child : children) {
                expectName(child, "object");
                view->addSubview(buildView(child));
            }
        } else {
            // An object that is neither a window nor a view can have properties and connections
            // but no child elements.
            fail(first, "unknown element here");
        }
    }

    // Works in two halves: the loops up to the setters table resolve and check, those after it
    // change objects. A new kind of connection needs its part in both.
    void connect(NibLoadResult & result) {
        // Everything is checked before anything is connected, so a failed load leaves the
        // owner as it was.
        std::vector<std::pair<Action, Selector>> actions;
        for (const Action& a : _actions) {
            NSObject* target = resolve(a.node, a.target);
            auto* owner = kindCast<NibOwner>(target);
            // The action is looked up in the table of its target, which need not be the nib's
            // owner: any object that declares connections can receive actions. A target that
            // declares none gives the same error as an unknown name.
            const Selector* selector = owner ? owner->nibConnections().findAction(a.name) : nullptr;
            if (selector == nullptr) fail(a.node, "unknown action \"" + std::string(a.name) + "\"");
            actions.emplace_back(a, *selector);
        }
        std::vector<std::pair<Reference, NSObject*>> references;
        for (const Reference& r : _references) {
            NSObject* target = resolve(r.node, r.target);
            bool fits = false;
            // Tests the target for the very interface the second half casts to, so those casts
            // cannot give null. An attribute that neither a table view nor a window has ends in a
            // failure here.
            if (dynamic_cast<NSTableView*>(r.object) != nullptr) {
                if (r.property == "dataSource")
                    fits = dynamic_cast<NSTableViewDataSource*>(target) != nullptr;
                else if (r.property == "delegate")
                    fits = dynamic_cast<NSTableViewDelegate*>(target) != nullptr;
                else
                    fail(r.node, "unknown property \"" + std::string(r.property) + "\"");
            } else if (dynamic_cast<NSWindow*>(r.object) != nullptr) {
                if (r.property == "delegate")
                    fits = dynamic_cast<NSWindowDelegate*>(target) != nullptr;
                else if (r.property == "initialFirstResponder")
                    fits = dynamic_cast<NSView*>(target) != nullptr;
                else
                    fail(r.node, "unknown property \"" + std::string(r.property) + "\"");
            } else {
                fail(r.node, "unknown property \"" + std::string(r.property) + "\"");
            }
            if (!fits)
                fail(r.node,
                     "\"" + std::string(r.target) + "\" cannot be the " + std::string(r.property));
            references.emplace_back(r, target);
        }
        // setters[i] belongs to _ownerOutlets[i]. The pointers lead into the owner's table of
        // connections, which must therefore stay alive and unchanged until the last loop has run.
        std::vector<const NibConnections::OutletSetter*> setters;
        setters.reserve(_ownerOutlets.size());
        auto* owner = kindCast<NibOwner>(_owner);
        for (const OwnerOutlet& o : _ownerOutlets) {
            // Reached only when an outlet was recorded, so a nib without outlets loads without an
            // owner.
            if (_owner == nullptr)
                fail(o.node, "outlet \"" + std::string(o.name) + "\", but the nib has no owner");
            const NibConnections::OutletSetter* setter =
                owner ? owner->nibConnections().findOutlet(o.name) : nullptr;
            if (setter == nullptr) fail(o.node, "unknown outlet \"" + std::string(o.name) + "\"");
            setters.push_back(setter);
        }

        std::size_t outletBytes = 0;
        for (const OwnerOutlet& o : _ownerOutlets) outletBytes += o.name.size();
        result._outlets.reserve(_ownerOutlets.size(), outletBytes);
        for (auto& [a, selector] : actions) {
            // This second look-up cannot fail: the same reference was resolved in the first half,
            // and the ids have not changed since.
            a.control->setTarget(resolve(a.node, a.target));
            a.control->setAction(selector);
            result._actions.add(a.name);
        }
        for (auto& [r, target] : references) {
            if (auto* table = dynamic_cast<NSTableView*>(r.object)) {
                // Other property names were refused above, so the plain else can only mean the
                // delegate; for a window it means the initial first responder.
                if (r.property == "dataSource")
                    table->setDataSource(dynamic_cast<NSTableViewDataSource*>(target));
                else
                    table->setDelegate(dynamic_cast<NSTableViewDelegate*>(target));
            } else if (auto* window = dynamic_cast<NSWindow*>(r.object)) {
                if (r.property == "delegate")
                    window->setDelegate(dynamic_cast<NSWindowDelegate*>(target));
                else
                    window->setInitialFirstResponder(dynamic_cast<NSView*>(target));
            }
        }
        // Outlets come last because a setter can still refuse its value, by the class of the
        // object, which no earlier check covers.
        for (std::size_t i = 0; i < _ownerOutlets.size(); ++i) {
            const OwnerOutlet& o = _ownerOutlets[i];
            // Outlets 0 to i-1 are set to null, as the objects they point to are destroyed with
            // the failed result and the owner outlives them. A setter made from a field writes
            // nothing when it returns false, so outlet i needs no clearing.
            if (!(*setters[i])(*_owner, o.value)) {
                // The outlet's class does not fit: undo what was connected.
                for (std::size_t k = 0; k < i; ++k) (*setters[k])(*_owner, nullptr);
                fail(o.node, "outlet \"" + std::string(o.name) + "\" cannot hold this object");
            }
            result._outlets.add(o.name);
        }
    }

    // Empty when the caller owns the text. It is declared before _text so that it is already
    // constructed when the reference is bound to it.
    std::string _ownText;
    // May refer to the member above, so a loader must not be copied or moved: the new one would
    // still read the old one's text.
    const std::string& _text;
    std::string _fileName;
    NSObject* _owner;
    // Changed through Nesting alone, and back at 0 when no build is running.
    int _depth = 0;
    // The transparent comparison lets resolve() search with a string_view without making a string.
    // The objects are owned elsewhere, by the result or by their parents.
    std::map<std::string, NSObject*, std::less<>> _ids;
    std::vector<NSObject*> _created;
    std::vector<OwnerOutlet> _ownerOutlets;
    std::vector<Action> _actions;
    std::vector<Reference> _references;
};

// Drops the directories and a final ".nib": "/res/Main.nib" gives "Main", while "Main.xml" keeps
// its ending. The size test leaves a file called just ".nib" as it is, so the name does not become
// empty.
std::string nibNameOfFile(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".nib") == 0)
        name.resize(name.size() - 4);
    return name;
}

NibLoadResult loadNibText(const std::string& xml, const std::string& fileName, NSObject* owner) {
    // The text is not copied; the loader refers to the caller's string, which lives until run()
    // has returned.
    return NibLoaderImpl(xml, fileName, owner).run();
}

NibLoadResult loadNibFile(const std::string& path, NSObject* owner) {
    // Without its directories, for messages and for the identifier of unnamed windows; the full
    // path appears only when the file cannot be read.
    std::string fileName =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    std::string why;
    // Files over kMaxNibSize, 16,777,216 bytes, are refused by this call, and the reason is passed
    // on in the failure.
    std::optional<std::string> text = detail::contentsOfRegularFile(path, kMaxNibSize, &why);
    if (!text)
        return NibLoadResult::failure(fileName + ": the nib cannot be read (" + path + ": " + why +
                                      ")");
    // Moving the text selects the constructor that keeps it, so that run() can let it go before
    // awakening the objects.
    return NibLoaderImpl(std::move(*text), std::move(fileName), owner).run();
}

NibLoadResult loadNibNamed(const NSBundle& bundle, const std::string& name, NSObject* owner) {
    std::optional<std::string> path = bundle.pathForResource(name, "nib");
    if (!path) {
        return NibLoadResult::failure(name + ".nib: no such nib in the bundle " +
                                      bundle.bundlePath());
    }
    // Images the nib names are the bundle's.
    NSImage::NamedImageScope images(bundle.resourcePath());
    return loadNibFile(*path, owner);
}

}  // namespace kit
