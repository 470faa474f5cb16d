-- The team's data: accounts, clients, templates with their steps, projects
-- with their steps, and sign-in sessions.
--
-- Ids are text: new ones are lower-case UUIDs, imported ones stay as the
-- desktop stored them. Time stamps of records are text as well, in the form
-- the operations write (2026-12-18T04:05:06.123Z), so an imported document
-- comes back out byte for byte; text order is time order for that form.
--
-- Stored order: the desktop keeps every list in an order of its own, which
-- breaks ties in the orderings (equal time stamps, equal names, equal
-- positions). `ord` keeps it: ascending `ord` is stored order. Users and
-- clients are appended (`nextval`), projects and templates are put in front
-- (`-nextval`); steps count within their own list (0, 1, 2 ...) and are
-- renumbered when the list is reordered.
--
-- `extra` holds the fields of an imported record that this program does not
-- know, in their stored order, so that an export gives them back; null when
-- there are none.

create sequence stored_order;

-- Names sort as the page's locale-aware collator does: equal under the
-- collation means equal (stored order decides), never a byte-wise tie-break.
create collation obrivo_names (provider = icu, locale = 'und', deterministic = false);

create table users (
  id            text primary key check (id <> ''),
  username      text not null unique check (username <> ''),
  password_hash text not null check (password_hash <> ''),
  role          text not null check (role in ('admin', 'user')),
  created_at    text not null,
  ord           bigint not null default nextval('stored_order'),
  extra         json
);

create table clients (
  id         text primary key check (id <> ''),
  name       text not null,
  doc        text,
  email      text,
  created_at text not null,
  ord        bigint not null default nextval('stored_order'),
  extra      json
);

create table templates (
  id          text primary key check (id <> ''),
  name        text not null,
  description text,
  created_at  text not null,
  ord         bigint not null default -nextval('stored_order'),
  extra       json
);

create table template_steps (
  id          text primary key check (id <> ''),
  template_id text not null references templates (id) on delete cascade,
  title       text not null,
  description text,
  weight      integer not null check (weight between 1 and 5),
  position    integer not null check (position >= 0),
  ord         integer not null,
  extra       json
);
create index template_steps_list on template_steps (template_id, position, ord);

-- client_id and template_id are not foreign keys: the desktop stores any id
-- there without looking it up, keeps a removed template's id on the projects
-- made from it, and answers client_name null for an id that names no client.
-- removeClient clears the projects' client_id itself.
create table projects (
  id          text primary key check (id <> ''),
  name        text not null,
  description text,
  nota_fiscal text,
  client_id   text,
  template_id text,
  created_at  text not null,
  ord         bigint not null default -nextval('stored_order'),
  extra       json
);
create index projects_client on projects (client_id);
create index projects_newest on projects (created_at collate "C" desc, ord);

create table steps (
  id          text primary key check (id <> ''),
  project_id  text not null references projects (id) on delete cascade,
  title       text not null,
  description text,
  weight      integer not null check (weight between 1 and 5),
  status      text not null check (status in ('todo', 'doing', 'done')),
  position    integer not null check (position >= 0),
  start_date  text,
  end_date    text,
  ord         integer not null,
  extra       json
);
create index steps_list on steps (project_id, position, ord);

create table sessions (
  token_hash text primary key,
  user_id    text not null references users (id) on delete cascade,
  created_at timestamptz not null default now(),
  last_used  timestamptz not null default now()
);
create index sessions_user on sessions (user_id);
create index sessions_last_used on sessions (last_used);
