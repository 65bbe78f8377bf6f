#pragma once
// Frame routines: objects the engine calls once per rendered frame, before
// the application's FrameRoutine. Registration order is call order.
class BREL_CFrameRoutine {
 public:
  explicit BREL_CFrameRoutine(int id = 0, const char* name = "Unknown");
  virtual ~BREL_CFrameRoutine();  // unregisters (without Final)
  BREL_CFrameRoutine(const BREL_CFrameRoutine&) = delete;
  BREL_CFrameRoutine& operator=(const BREL_CFrameRoutine&) = delete;

  virtual void Initial() {}  // called by Register
  virtual void Final() {}    // called when the unregistration takes effect
  virtual void OnFrame() {}  // once per rendered frame

  bool Register();           // false when already registered
  void RequestUnregister();  // takes effect at the next rendered frame (or Term)
  bool IsRegistered() const;
  int GetId() const { return m_id; }
  const char* GetName() const { return m_name; }

 private:
  int m_id;
  const char* m_name;
};
