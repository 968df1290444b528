#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/forms/menus/cPagedPlayerListForm.h"

#include <cstdint>
#include <string>
#include <vector>

struct cCompiledSceneNode;

// The paged list as a modal form. When the names do not fit into the rows of the scene, the row block is copied
// into further pages built from a template node of the compiled scene and placed side by side under a clipping
// object ("pages_clip" / "pages_parent" / "page_<n>") beside the list's buttons; the page slider moves the strip.
// The number of pages is fixed when the list is set up. Every page's rows join the row list in page order, so the
// list logic fills and binds them like the first page's.
//
// Built on the loading thread (detached; AddPage holds the scene lock while it moves objects, and "pages_clip"
// reaches the list parent through the re-parent queue); everything else on the main thread.
class cModalPagedPlayerListForm : public cPagedPlayerListForm
{
public:
    explicit cModalPagedPlayerListForm(std::string name, cGameObject* parent = nullptr);

    // The slider's Show, then the form goes on top of the modal stack.
    void Show() override;
    // The form's Hide, then it leaves the modal stack.
    void Hide() override;

    // Keeps the template for further pages, then sets the list up with creating not allowed.
    void SetupListWithTemplate(cGameObject* listParent, const std::vector<std::u16string>& names,
                               const std::u16string& current, const cCompiledSceneNode* pageTemplate);
    // The rows of the list parent, then, when the names need more rows than it has, the pages.
    void CollectRows(size_t nameCount) override;
    void AddPage();

    const std::vector<cGameObject*>& GetPageObjects() const { return m_pages; }
    int32_t GetRowsPerPage() const { return m_rowsPerPage; }

private:
    void BuildPages(size_t nameCount);
    // What a later page shows: a copy of the template's subtree, detached, with its rows joining the row list.
    cGameObject* BuildPageSource();
    void MoveRowBlock(cGameObject* source, cGameObject* page);

    const cCompiledSceneNode* m_pPageTemplate = nullptr;
    cGameObject* m_pPagesParent = nullptr;
    std::vector<cGameObject*> m_pages;
    int32_t m_rowsPerPage = 0;
    cBoundingBox m_pageBox;
};
