#pragma once

// The program's document: it loads and saves nothing (each user's diary is kept by the
// diary window); it only holds one number for the frame.
class CWellogDoc
{
public:
    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_value = 0;
};
