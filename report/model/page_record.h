#pragma once
// Names one page or page template of a report.
#include <afx/string.h>

// Page numbers: documents count from 1; these stand for the others.
inline constexpr LONG kTemplatePageNumber = LONG(0x80000062);  // the page of a page template
inline constexpr LONG kNewPageNumber = LONG(0x80000063);       // a new page from the template for new pages
inline constexpr LONG kLowestPageBound = LONG(0x80000064);     // a page asked for is at least this

class CZylPageRecord {
public:
    CZylPageRecord() = default;
    explicit CZylPageRecord(LONG pageNumber) : m_pageNumber(pageNumber) {}
    explicit CZylPageRecord(const CString& templateName) : m_templateName(templateName) {}
    virtual ~CZylPageRecord() = default;
    // Copies the identity of the page only: the spare fields and the page
    // range stay as they are.
    CZylPageRecord(const CZylPageRecord& other) { assign(other); }
    CZylPageRecord& operator=(const CZylPageRecord& other) {
        assign(other);
        return *this;
    }

    CString GetTemplateName() const { return m_templateName; }
    void SetTemplateName(const CString& name) { m_templateName = name; }

    LONG m_pageId = 0;
    LONG m_pageNumber = 0;
    LONG m_stored = 0;
    CString m_templateName;
    CString m_spareText;
    LONG m_templateId = 0;
    LONG m_lowestPage = 0;
    LONG m_highestPage = 0;
    LONG m_spare = 0;

private:
    void assign(const CZylPageRecord& other) {
        m_pageId = other.m_pageId;
        m_pageNumber = other.m_pageNumber;
        m_stored = other.m_stored;
        m_templateName = other.m_templateName;
        m_templateId = other.m_templateId;
    }
};
