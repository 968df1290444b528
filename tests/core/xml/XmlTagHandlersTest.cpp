/*
 * Checks that cXmlTagHandlers maps element names to callbacks. DispatchChildren calls, in document
 * order, the handler registered for each child of the root element. Dispatch does the same for one
 * given element. The registry holds its own counted reference to every functor it stores.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlTagHandlers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Appends one token per call to seen, so a test reads back both which handlers ran and in what
// order.
class cRecorder
{
public:
    void OnFont(cXmlNode* node) { seen += "font:" + cXmlNode::GetAttributeString(node, "id", "") + " "; }
    void OnText(cXmlNode* node) { seen += "text:" + node->value + " "; }
    void OnOther(cXmlNode*) { seen += "other "; }
    std::string seen;
};

TEST(XmlTagHandlers, DispatchesTopLevelElementsInOrder)
{
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText("<r><font id=\"1\"/><skip/><text>a</text><font id=\"2\"/><empty/></r> "));
    cRecorder recorder;
    cXmlTagHandlers handlers;
    handlers.Register("font", MakeFunctor(&recorder, &cRecorder::OnFont));
    handlers.Register("text", MakeFunctor(&recorder, &cRecorder::OnOther));
    // A second Register for the same name replaces the first, so text elements reach OnText and
    // OnOther never runs.
    handlers.Register("text", MakeFunctor(&recorder, &cRecorder::OnText));
    // This empty functor and the unregistered skip element are both passed over without output.
    handlers.Register("empty", cFunctorRef());
    handlers.DispatchChildren(document);
    EXPECT_EQ(recorder.seen, "font:1 text:a font:2 ");
}

TEST(XmlTagHandlers, RegistryKeepsItsOwnReference)
{
    cRecorder recorder;
    cFunctorRef handler = MakeFunctor(&recorder, &cRecorder::OnText);
    {
        cXmlTagHandlers handlers;
        handlers.Register("text", handler);
        // Registering adds one reference to the caller's one, which gives 2.
        EXPECT_EQ(handler.GetCount(), 2);
        handlers.Register("text", MakeFunctor(&recorder, &cRecorder::OnOther));
        EXPECT_EQ(handler.GetCount(), 1) << "the replaced handler is released";
        handlers.Register("again", handler);
    }
    EXPECT_EQ(handler.GetCount(), 1);
}

TEST(XmlTagHandlers, DispatchFromAnyElement)
{
    cXmlNode parent("p");
    parent.CreateChild("text")->value = "1";
    parent.CreateChild("text")->value = "2";
    cRecorder recorder;
    cXmlTagHandlers handlers;
    handlers.Register("text", MakeFunctor(&recorder, &cRecorder::OnText));
    handlers.Dispatch(parent.firstChild->next);
    EXPECT_EQ(recorder.seen, "text:2 ");
    handlers.Dispatch(nullptr);
    EXPECT_EQ(recorder.seen, "text:2 ");
}

} // namespace
